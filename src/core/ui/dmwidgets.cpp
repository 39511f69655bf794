// The data module's helpers that work on controls: combos, the quick search
// and the rule of edits that take a number.

#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/ui/quickfilter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

// The combo's own objectName is the column it lists.
void Tdm::FillRzComboDistinct(QComboBox* combo, const QString& table) const {
    const QString column = combo->objectName();
    QSqlQuery q = OpenSQL(QString("select distinct %1 from %2").arg(column, table));
    combo->clear();
    while (q.next())
        combo->addItem(q.value(0).toString());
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

namespace {
// Checks keys, paste, drops and input-method text alike: an edit that would
// leave the text no beginning of a number is undone by the edit itself.
class NumberValidator : public QValidator {
  public:
    NumberValidator(NumberRule rule, QObject* parent) : QValidator(parent), m_rule(rule) {}
    State validate(QString& input, int& pos) const override {
        if (numberBeginning(input, m_rule)) return Acceptable;
        // A number copied from a spreadsheet cell or a page brings blanks or
        // a line end along; the number itself is taken, the blanks dropped.
        const QString number = input.trimmed();
        if (number.size() == input.size() || !numberBeginning(number, m_rule)) return Invalid;
        const qsizetype lead = input.indexOf(number);
        pos = int(qBound<qsizetype>(0, pos - lead, number.size()));
        input = number;
        return Acceptable;
    }

  private:
    NumberRule m_rule;
};
} // namespace

void Tdm::InstallDecimalKeys(QLineEdit* edit, NumberRule rule) {
    edit->setValidator(new NumberValidator(rule, edit));
}

void Tdm::InstallDecimalKeys(QLineEdit* edit) {
    InstallDecimalKeys(edit, PaidRule);
}
