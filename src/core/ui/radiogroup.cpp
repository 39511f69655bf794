/*
 * Builds one radio button per item, giving each the id of its position and the object name
 * "Item<n>", so an index, an id and a control name all agree; itemIndex reads checkedId, which is
 * -1 when nothing is checked.
 */
#include "core/ui/radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), m_items(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], this);
        r->setObjectName(QString("Item%1").arg(i));
        m_items->addButton(r, i);
        layout->addWidget(r);
    }
}

int RadioGroup::itemIndex() const {
    return m_items->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* b = m_items->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while every button is cleared.
    m_items->setExclusive(false);
    for (QAbstractButton* b : m_items->buttons())
        b->setChecked(false);
    m_items->setExclusive(true);
}
