#pragma once
// Goods import "商品导入": appends goods to one category from the first sheet of
// an .xls workbook. The goods list names the category (setCategory).

#include "core/ui/importwizard.h"

class Tsp_dr_frm : public ImportWizard {
    Q_OBJECT
  public:
    explicit Tsp_dr_frm(QWidget* parent = nullptr);
    QString CategoryKey;
    QString CategoryName;
    void setCategory(const QString& key, const QString& name) {
        CategoryKey = key;
        CategoryName = name;
    }

  protected:
    QStringList TitlesOf(const Workbook::Sheet& sheet) const override;
    void ShowPreview(const Workbook::Sheet& sheet) override;
    QString TargetTable() const override { return "sp"; }
    QVariantMap RecordOf(const QStringList& row) override;
};
extern Tsp_dr_frm* sp_dr_frm;
