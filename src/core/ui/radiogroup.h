#pragma once
// A titled group of radio buttons that knows its selected item by index, -1
// when none is selected (an exclusive group otherwise cannot be emptied).

#include <QGroupBox>

class QButtonGroup;

class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);
    QButtonGroup* items() const { return m_items; }

  private:
    QButtonGroup* m_items;
};
