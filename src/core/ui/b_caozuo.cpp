#include "core/ui/b_caozuo.h"

#include "core/data/clock.h"
#include "core/data/dberror.h"
#include "core/data/recordedit.h"
#include "core/ui/dateedit.h"
#include "core/ui/keptwork.h"
#include "core/ui/prompt.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

Tb_caozuo_frm::Tb_caozuo_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("b_caozuo_frm");
    auto* layout = new QVBoxLayout(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    RzPageControl1->addTab(TabSheet1, "主要信息");
    layout->addWidget(RzPageControl1, 1);

    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));

    // A date typed that is no date stops 确定 here, for every edit dialog.
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn1Click();
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    // The dialog sees every key before its controls do.
    qApp->installEventFilter(this);
}

void Tb_caozuo_frm::RzBitBtn2Click() {
    reject();
}

void Tb_caozuo_frm::LoadRecord(const QSqlRecord& r) {
    Read = {r};
    ShowRecord(r);
    Read.shown = FieldValues();
}

bool Tb_caozuo_frm::SaveRecord(const std::function<void()>& save) {
    try {
        save();
    } catch (const RecordEdit::Changed& changed) {
        // What another PC changed shows anew; the rest keeps the user's work.
        const QStringList fields = KeptWork::showChanged(this, Read.stored, changed.current(),
                                                         [this](const QSqlRecord& r) { LoadRecord(r); });
        Prompt::message(KeptWork::message(changed.message(), fields));
        return false;
    } catch (const RecordEdit::Gone& gone) {
        Prompt::message(gone.message());
        return false;
    } catch (const RecordEdit::Refused& refused) {
        Prompt::message(refused.message());
        return false;
    } catch (const DbError& e) {
        Prompt::error("保存失败：" + e.reason());
        return false;
    }
    return true;
}

void Tb_caozuo_frm::SaveAndClose(const QString& refusal, const std::function<void()>& save) {
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    if (SaveRecord(save)) accept();
}

bool Tb_caozuo_frm::FormKeyDown(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    focusNextChild();
    return true;
}

bool Tb_caozuo_frm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Multi-line text keeps its Enter.
        if (w->window() == this && !qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
            FormKeyDown(static_cast<QKeyEvent*>(e)->key()))
            return true;
    }
    return WorkWindow::eventFilter(watched, e);
}

QWidget* Tb_caozuo_frm::AddPage(const QString& title, bool tabShown) {
    auto* page = new QWidget;
    page->setObjectName(QString("TabSheet%1").arg(RzPageControl1->count() + 1));
    const int i = RzPageControl1->addTab(page, title);
    RzPageControl1->setTabVisible(i, tabShown);
    return page;
}

void Tb_caozuo_frm::AddRow(QWidget* page, const QString& key, const QString& caption, QWidget* control,
                           QLayout* field) {
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    if (!form) form = new QFormLayout(page);
    auto* label = new QLabel(caption, page);
    label->setObjectName("Rz" + key);
    control->setParent(page);
    control->setObjectName(key);
    label->setBuddy(control);
    if (field)
        form->addRow(label, field);
    else
        form->addRow(label, control);
}

QLineEdit* Tb_caozuo_frm::AddEdit(QWidget* page, const QString& key, const QString& caption) {
    auto* edit = new QLineEdit;
    AddRow(page, key, caption, edit);
    return edit;
}

QComboBox* Tb_caozuo_frm::AddCombo(QWidget* page, const QString& key, const QString& caption,
                                   const QStringList& items, bool editable) {
    auto* combo = new QComboBox;
    combo->setEditable(editable);
    combo->addItems(items);
    AddRow(page, key, caption, combo);
    return combo;
}

QDateEdit* Tb_caozuo_frm::AddDate(QWidget* page, const QString& key, const QString& caption) {
    auto* date = new DateEdit;
    AddRow(page, key, caption, date);
    return date;
}

namespace {
// The empty state of an optional date: the lowest date, shown as a blank.
const QDate NoDate(1752, 9, 14);

// Shows the lowest date as a blank.
void empty(QDateEdit* date) {
    date->setSpecialValueText(" ");
    date->setDate(NoDate);
    if (auto* typed = dynamic_cast<DateEdit*>(date)) typed->dropTyped();
}

// While a date is empty its calendar opens on this month, not on the lowest
// date (typing into it starts from today's date, as in every date field).
class EmptyDate : public QObject {
  public:
    explicit EmptyDate(QDateEdit* date) : QObject(date), m_date(date) {
        date->calendarWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (m_date->date() == NoDate && e->type() == QEvent::Show) {
            const QDate today = Clock::today();
            m_date->calendarWidget()->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

  private:
    QDateEdit* m_date;
};

// Lets the date be empty: shown blank, its calendar opening on this month.
void allowEmpty(QDateEdit* date) {
    if (date->property("emptyAllowed").toBool()) return;
    date->setProperty("emptyAllowed", true);
    date->setMinimumDate(NoDate);
    new EmptyDate(date);
}
} // namespace

QDateEdit* Tb_caozuo_frm::AddOptionalDate(QWidget* page, const QString& key, const QString& caption) {
    auto* date = new DateEdit;
    allowEmpty(date);
    empty(date);
    QPushButton* clear = NamedButton(page, qPrintable(key + "Clear"), "清除");
    connect(clear, &QPushButton::clicked, date, [date] { empty(date); });
    auto* field = new QHBoxLayout;
    field->addWidget(date, 1);
    field->addWidget(clear);
    AddRow(page, key, caption, date, field);
    // Year, month, day, then 清除 (the button was made before the field came onto the page).
    QWidget::setTabOrder(date, clear);
    return date;
}

QDate Tb_caozuo_frm::OptionalDate(const QDateEdit* date) {
    return date->property("emptyAllowed").toBool() && date->date() == NoDate ? QDate() : date->date();
}

void Tb_caozuo_frm::SetOptionalDate(QDateEdit* date, const QDate& value) {
    if (value.isValid()) {
        date->setDate(value);
    } else {
        allowEmpty(date);
        empty(date);
    }
}

void Tb_caozuo_frm::LoadControls(const QSqlRecord& r) {
    for (QWidget* w : findChildren<QWidget*>()) {
        const int i = w->objectName().isEmpty() ? -1 : r.indexOf(w->objectName());
        if (i < 0) continue;
        const QString v = r.value(i).toString();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(v);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A value the list does not hold (empty included) shows as no choice,
            // so that choosing any item, the first included, is a change.
            if (c->isEditable())
                c->setCurrentText(v);
            else
                c->setCurrentIndex(c->findText(v));
        } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
            // Also a date stored in another spelling ("1990-1-5") or with its
            // time; an empty one shows blank, so that today is a change too.
            QDate date = Clock::readDate(v);
            if (!date.isValid()) date = Clock::readDate(v.section(' ', 0, 0));
            if (date.isValid() || v.trimmed().isEmpty()) SetOptionalDate(d, date);
        }
    }
}

QString Tb_caozuo_frm::Text(const QString& key) const {
    if (auto* e = findChild<QLineEdit*>(key)) return e->text();
    if (auto* c = findChild<QComboBox*>(key)) return c->currentText();
    return {};
}
