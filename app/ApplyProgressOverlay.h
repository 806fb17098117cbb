// Covers the main window while settings go to the mouse: the picture stays visible under a veil,
// a skin-coloured bar shows the progress, and no click or key reaches the controls below. When the
// work ends it shows the outcome for a moment; a click or a key closes it sooner.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace brevak {

class ApplyProgressOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ApplyProgressOverlay(QWidget* parent);

    // How long the outcome stays: a success is a glance, a failure has to be read.
    static constexpr int kDoneShownMs = 1500;
    static constexpr int kFailureShownMs = 8000;

    // Covers the parent and takes the keyboard focus. `caption` names the work.
    void Begin(const QString& caption, const QFont& font);
    // Step `step` of `total` is starting: the bar shows the steps before it as done.
    void SetProgress(int step, int total);
    // The work ended: shows `outcome` in place of the progress, then closes.
    void Finish(const QString& outcome, bool failed);
    // The work ended without a step to run: shows `text` without a bar, then closes.
    void FinishUnsent(const QString& text);
    // Closes at once.
    void End();
    int Step() const { return step_; }
    int Total() const { return total_; }
    QString Caption() const { return caption_; }
    // Empty while the work runs.
    QString Outcome() const { return outcome_; }
    bool Failed() const { return failed_; }
    // A bar is on show: the work has steps, or finished with some.
    bool ShowsBar() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A click or key while the outcome shows closes it; during the work it is swallowed.
    void Swallow(QEvent* event);

    QString caption_;
    QString outcome_;
    bool failed_ = false;
    bool unsent_ = false;
    int step_ = 0;
    int total_ = 0;
    QTimer closeTimer_;
};

}  // namespace brevak
