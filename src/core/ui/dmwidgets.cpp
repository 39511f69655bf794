// The data module's helpers that work on controls: combos, the quick search
// and the key rule of amount edits.

#include "core/data/dm.h"
#include "core/ui/quickfilter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
const char* const GiftWarehouse = "赠品仓库";
}

// The combo's own objectName is the column it lists.
void Tdm::FillRzComboDistinct(QComboBox* combo, const QString& table) const {
    const QString column = combo->objectName();
    QSqlQuery q = OpenSQL(QString("select distinct %1 from %2").arg(column, table));
    combo->clear();
    while (q.next())
        combo->addItem(q.value(0).toString());
}

void Tdm::LoadWarehouseLists(QStringList& codes, QStringList& names) const {
    QSqlQuery q =
        OpenSQL("select bianhao, mingcheng from ck where coalesce(mingcheng,'') <> ?", {GiftWarehouse});
    codes.clear();
    names.clear();
    while (q.next()) {
        codes << q.value(0).toString();
        names << q.value(1).toString();
    }
}

void Tdm::FillWarehouseCombo(QComboBox* combo) const {
    QStringList codes, names;
    LoadWarehouseLists(codes, names);
    combo->clear();
    combo->addItem("全部", "all");
    for (int i = 0; i < codes.size(); ++i)
        combo->addItem(names[i], codes[i]);
    combo->setCurrentIndex(0);
}

void Tdm::QuickFilter(QuickFilterModel* model, const QString& text) {
    QAbstractItemModel* source = model ? model->sourceModel() : nullptr;
    if (!source || source->rowCount() == 0) return;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        model->setSearchText({});
        return;
    }
    // The search covers every row, not only those fetched so far; a grid over
    // a statement has the database search them.
    if (!model->searchesSource())
        while (source->canFetchMore({}))
            source->fetchMore({});
    model->setSearchText(t);
    if (model->rowCount() == 0) model->setSearchText({}); // nothing found: show all rows
}

void Tdm::DecimalKeyPress(const QLineEdit* edit, QChar& key) {
    const QString text = edit->text();
    const int p = text.indexOf('.') + 1; // 1-based position of the point, 0 when none
    const bool backspace = key == QChar('\b');
    const bool digit = key >= QChar('0') && key <= QChar('9');
    if (p == 0) {
        if (!(backspace || digit || key == QChar('.'))) key = QChar();
        return;
    }
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    if (text.size() - p >= 2 && caret >= p) {
        if (!backspace) key = QChar();
        return;
    }
    if (!(backspace || digit)) key = QChar();
}

namespace {
class DecimalKeyFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || ke->text().isEmpty() || (ke->modifiers() & Qt::ControlModifier)) return false;
        QChar key = ke->key() == Qt::Key_Backspace ? QChar('\b') : ke->text().at(0);
        if (!key.isPrint() && key != QChar('\b')) return false; // Enter, Esc, Tab go on
        Tdm::DecimalKeyPress(edit, key);
        return key.isNull();
    }
};
} // namespace

void Tdm::InstallDecimalKeys(QLineEdit* edit) {
    edit->installEventFilter(new DecimalKeyFilter(edit));
}
