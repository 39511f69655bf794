#include "core/ui/picker.h"

#include "core/data/dm.h"
#include "core/ui/windows.h"

#include <QEvent>
#include <QHash>
#include <QLineEdit>

namespace {
class ClickOpens : public QObject {
  public:
    ClickOpens(QLineEdit* edit, std::function<void()> open) : QObject(edit), m_open(std::move(open)) {
        edit->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) m_open();
        return QObject::eventFilter(watched, e);
    }

  private:
    std::function<void()> m_open;
};
} // namespace

QHash<QString, std::any>& Picker::callers(const QString& picker) {
    static QHash<QString, QHash<QString, std::any>> registry;
    return registry[picker];
}

QString Picker::firstCaller(const QString& picker, const QStringList& order) {
    const QHash<QString, std::any>& registered = callers(picker);
    for (const QString& form : order)
        if (registered.contains(form) && Windows::isOpen(form)) return form;
    return {};
}

void Picker::setChoice(QLineEdit* edit, const QString& text, const QString& code) {
    if (!edit) return;
    edit->setText(text);
    edit->setToolTip(code);
}

QString Picker::code(const QLineEdit* edit) {
    return edit ? edit->toolTip() : QString();
}

void Picker::clear(QLineEdit* edit) {
    setChoice(edit, {}, {});
}

QString Picker::lastOpen(const QStringList& forms) {
    QString found;
    for (const QString& f : forms)
        if (Windows::isOpen(f)) found = f;
    return found;
}

namespace {
QHash<QString, std::function<QString()>>& documentLists() {
    static QHash<QString, std::function<QString()>> lists;
    return lists;
}
} // namespace

void Picker::serveCurrentDocument(const QString& listForm, const std::function<QString()>& serial) {
    documentLists().insert(listForm, serial);
}

QString Picker::currentDocument(const QStringList& forms) {
    const QString list = lastOpen(forms);
    const std::function<QString()> serial = documentLists().value(list);
    return serial ? serial() : QString();
}

void Picker::setLoginStaff(QLineEdit* edit) {
    if (dm->LoginStaffCode.isEmpty()) return;
    QSqlQuery staff =
        dm->OpenSQL("select bianhao, mingcheng from yewuyuan where bianhao = ?", {dm->LoginStaffCode});
    if (staff.next()) setChoice(edit, staff.value(1).toString(), staff.value(0).toString());
}

void Picker::openOnClick(QLineEdit* edit, std::function<void()> open) {
    if (edit) new ClickOpens(edit, std::move(open));
}
