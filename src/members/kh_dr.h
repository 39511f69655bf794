#pragma once
// Member import "客户导入": appends members from the first sheet of an .xls
// workbook. The member list opens it from its status pane and reloads after.

#include "core/ui/importwizard.h"

#include <QSet>

class Tkh_dr_frm : public ImportWizard {
    Q_OBJECT
  public:
    explicit Tkh_dr_frm(QWidget* parent = nullptr);

  protected:
    QStringList TitlesOf(const Workbook::Sheet& sheet) const override;
    void ShowPreview(const Workbook::Sheet& sheet) override;
    QString TargetTable() const override { return "khinfo"; }
    QVariantMap RecordOf(const QStringList& row) override;
    void BeforeImport() override;

  private:
    QSet<QString> m_cards; // card numbers held already or met earlier in the sheet
};
extern Tkh_dr_frm* kh_dr_frm;
