#include "app/AppRulesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/DialogSkin.h"

namespace brevak {
namespace {

QString Style()
{
    // The message boxes' skin, carried over to the widgets this window adds.
    return DialogSkin::StyleSheet() +
           QStringLiteral(
               "QDialog#AppRulesDialog { background: rgb(32,32,36); color: white; }"
               "QDialog#AppRulesDialog QLabel, QDialog#AppRulesDialog QCheckBox { color: white; }"
               "QDialog#AppRulesDialog QLabel#AppRulesError { color: rgb(240,110,110); }"
               "QDialog#AppRulesDialog QLabel#AppRulesUnusable { color: rgb(240,190,110); }"
               "QDialog#AppRulesDialog QPushButton:disabled,"
               " QDialog#AppRulesDialog QCheckBox:disabled { color: rgb(120,120,124); }"
               "QTableWidget { background: rgb(20,20,22); color: white; gridline-color: "
               "rgb(58,58,64); border: 1px solid rgb(111,41,41);"
               " selection-background-color: rgb(143,32,32); }"
               "QHeaderView::section { background: rgb(45,45,50); color: white; border: none;"
               " border-bottom: 1px solid rgb(111,41,41); padding: 3px; }"
               "QComboBox { background: rgb(20,20,22); color: white;"
               " border: 1px solid rgb(111,41,41); padding: 2px 6px; }"
               "QComboBox QAbstractItemView { background: rgb(32,32,36); color: white;"
               " selection-background-color: rgb(143,32,32); }");
}

}  // namespace

AppRulesDialog::AppRulesDialog(const LanguageTable& language, AppRulesDialogData data,
                               QWidget* parent)
    : QDialog(parent), language_(language), data_(std::move(data)), rules_(data_.rules)
{
    setObjectName(QStringLiteral("AppRulesDialog"));
    setWindowTitle(T(TextId::TextAppRulesTitle));
    setStyleSheet(Style());
    auto* layout = new QVBoxLayout(this);

    // The rules still hold for a script's reports, so the box stays; it says what it can do.
    follow_ = new QCheckBox(
        T(data_.followed ? TextId::TextAppRulesFollow : TextId::TextAppRulesFollowNotHere), this);
    follow_->setChecked(rules_.enabled);
    notify_ = new QCheckBox(T(TextId::TextAppRulesNotify), this);
    notify_->setChecked(rules_.notify);
    connect(follow_, &QCheckBox::toggled, this, [this](bool on) { rules_.enabled = on; });
    connect(notify_, &QCheckBox::toggled, this, [this](bool on) { rules_.notify = on; });
    layout->addWidget(follow_);
    layout->addWidget(notify_);
    auto* backend = new QLabel(data_.backend, this);
    backend->setTextFormat(Qt::PlainText);
    backend->setWordWrap(true);
    layout->addWidget(backend);

    table_ = new QTableWidget(0, 2, this);
    table_->setHorizontalHeaderLabels({T(TextId::TextAppRulesApp), T(TextId::TextAppRulesProfile)});
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setMinimumHeight(160);
    layout->addWidget(table_);

    // Add: an application seen in front, or one typed; its line; Remove for the selected rule.
    auto* row = new QHBoxLayout;
    app_ = new QComboBox(this);
    app_->setEditable(true);
    app_->setInsertPolicy(QComboBox::NoInsert);
    app_->addItems(data_.seenApps);
    app_->setCurrentText({});
    app_->lineEdit()->setMaxLength(static_cast<int>(kMaxAppIdBytes));
    app_->lineEdit()->setPlaceholderText(T(TextId::TextAppRulesApp));
    // A placeholder is no label: assistive technology reads the names.
    app_->setAccessibleName(T(TextId::TextAppRulesApp));
    app_->lineEdit()->setAccessibleName(T(TextId::TextAppRulesApp));
    app_->setMinimumWidth(180);
    line_ = new QComboBox(this);
    line_->setAccessibleName(T(TextId::TextAppRulesProfile));
    for (int l = 1; l <= static_cast<int>(data_.profiles.size()); ++l)
        line_->addItem(LineText(l), l);
    auto* add = new QPushButton(T(TextId::TextAppRulesAdd), this);
    auto* remove = new QPushButton(T(TextId::TextAppRulesRemove), this);
    add->setAutoDefault(false);
    remove->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &AppRulesDialog::OnAdd);
    connect(remove, &QPushButton::clicked, this, [this] { RemoveRow(table_->currentRow()); });
    row->addWidget(app_, 1);
    row->addWidget(line_);
    row->addWidget(add);
    row->addWidget(remove);
    layout->addLayout(row);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("AppRulesError"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->hide();
    layout->addWidget(error_);

    unusable_ = new QLabel(this);
    unusable_->setObjectName(QStringLiteral("AppRulesUnusable"));
    unusable_->setTextFormat(Qt::PlainText);
    unusable_->setWordWrap(true);
    layout->addWidget(unusable_);

    auto* defaults = new QHBoxLayout;
    defaults->addWidget(new QLabel(T(TextId::TextAppRulesDefault), this));
    default_ = new QComboBox(this);
    default_->addItem(T(TextId::TextAppRulesStay), 0);
    for (int l = 1; l <= static_cast<int>(data_.profiles.size()); ++l)
        default_->addItem(LineText(l), l);
    if (rules_.defaultLine > static_cast<int>(data_.profiles.size()))
        default_->addItem(LineText(rules_.defaultLine), rules_.defaultLine);
    default_->setCurrentIndex(std::max(0, default_->findData(rules_.defaultLine)));
    connect(default_, &QComboBox::currentIndexChanged, this,
            [this] { rules_.defaultLine = default_->currentData().toInt(); });
    defaults->addWidget(default_, 1);
    layout->addLayout(defaults);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)
        ->setText(QString::fromStdString(language_.Text(TextId::TextOk)));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QString::fromStdString(language_.Text(TextId::TextCancel)));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    FillTable();
    if (!MaySave()) {
        // What it would write would replace the user's unreadable file.
        error_->setText(T(TextId::TextAppRulesUnreadable).arg(data_.readFailure));
        error_->show();
        for (QWidget* w : std::initializer_list<QWidget*>{follow_, notify_, table_, app_, line_,
                                                          add, remove, default_,
                                                          buttons->button(QDialogButtonBox::Ok)})
            w->setEnabled(false);
    }
    // The skin's padding must be in the buttons' sizes before the layout fixes its minimum, or
    // a long caption ("Hinzufügen") is cut.
    ensurePolished();
    for (QPushButton* b : findChildren<QPushButton*>()) b->setMinimumWidth(b->sizeHint().width());
    resize(460, 420);
}

QString AppRulesDialog::LineText(int line) const
{
    const QString name = data_.profiles.value(line - 1);
    return name.isEmpty() ? QString::number(line) : QStringLiteral("%1  %2").arg(line).arg(name);
}

void AppRulesDialog::FillTable()
{
    unusable_->setText(UnusableText());
    unusable_->setVisible(!rules_.unusable.empty());
    table_->setRowCount(static_cast<int>(rules_.rules.size()));
    int row = 0;
    for (const AppRule& r : rules_.rules) {
        // Items show their text as it is: an id never becomes markup.
        table_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(r.app)));
        table_->setItem(row, 1, new QTableWidgetItem(LineText(r.line)));
        ++row;
    }
}

QString AppRulesDialog::UnusableText() const
{
    if (rules_.unusable.empty())
        return {};
    QStringList lines{T(TextId::TextAppRulesUnusable)};
    for (const UnusableAppRule& u : rules_.unusable) {
        TextId id = TextId::TextAppRulesBadLine;
        QString shown = QString::fromStdString(u.app);
        switch (u.why) {
            case UnusableAppRule::Why::BadLine:
                shown = QString::fromStdString(u.line);
                break;
            case UnusableAppRule::Why::BadId:
                id = TextId::TextAppRulesBadId;
                break;
            case UnusableAppRule::Why::SecondRule:
                id = TextId::TextAppRulesSecondRule;
                break;
            case UnusableAppRule::Why::PastLimit:
                id = TextId::TextAppRulesPastLimit;
                break;
        }
        lines << QStringLiteral("  ") + T(id).arg(QStringLiteral("App%1").arg(u.number), shown);
    }
    return lines.join(QLatin1Char('\n'));
}

QString AppRulesDialog::ErrorText() const
{
    // isHidden reports the label's own state, so this works even while the dialog itself is not on
    // screen.
    return error_->isHidden() ? QString() : error_->text();
}

bool AppRulesDialog::AddRule(const QString& app, int line)
{
    std::string why;
    // On failure the table is left as it is and the reason appears below it; the next success
    // hides that reason.
    if (!SetAppRule(rules_, app.toStdString(), line, why)) {
        error_->setText(QString::fromStdString(why));
        error_->show();
        return false;
    }
    error_->hide();
    FillTable();
    return true;
}

void AppRulesDialog::OnAdd()
{
    // The text is cleared only on success, so a refused name stays there to be corrected.
    if (AddRule(app_->currentText(), line_->currentData().toInt()))
        app_->setCurrentText({});
}

void AppRulesDialog::RemoveRow(int row)
{
    if (row < 0 || row >= static_cast<int>(rules_.rules.size()))
        return;
    RemoveAppRuleAt(rules_, static_cast<std::size_t>(row));
    FillTable();
}

}  // namespace brevak
