#pragma once
// The staff editor: adds a staff member or edits the list's current one.

#include "core/ui/b_caozuo.h"
#include "masterdata/staff.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

class Tywycz_caozuo_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tywycz_caozuo_frm(QWidget* parent = nullptr);

    QLineEdit* mingcheng;
    QLineEdit* pinyin;
    QComboBox* yiewufw;
    QDateEdit* ruzhiriqi;

  public slots:
    void RzBitBtn1Click() override; // 确定
    void mingchengExit();           // pinyin initials of the name

  protected:
    RecordEdit::Values FieldValues() const override;

  private:
    StaffRecord record() const;
    int m_id = 0; // the row edited; 0 adds
};
extern Tywycz_caozuo_frm* ywycz_caozuo_frm;
