// Covers the main window while settings go to the mouse: the picture stays visible under a veil,
// a skin-coloured bar shows the progress, and no click or key reaches the controls below.
#pragma once

#include <QString>
#include <QWidget>

namespace brevak {

class ApplyProgressOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ApplyProgressOverlay(QWidget* parent);

    // Covers the parent and takes the keyboard focus.
    void Begin(const QString& caption, const QFont& font);
    void SetProgress(int step, int total);
    void End();
    int Step() const { return step_; }
    int Total() const { return total_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QString caption_;
    int step_ = 0;
    int total_ = 0;
};

}  // namespace brevak
