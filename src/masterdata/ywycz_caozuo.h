#pragma once
// The staff editor: adds a staff member or edits the list's current one.

#include "core/ui/b_caozuo.h"
#include "core/data/currency.h"

#include <QDate>

struct StaffRecord {
    QString mingcheng, pinyin, xingbie = "男", yiewufw, yiewupq, xianzhu, yuanji, sfzaigang = "是", zbianhao;
    QDate ruzhiriqi;
    Currency jbgongzi;
    QString QQ, EMAIL, shouji, dianhua;
    Currency ljjiangjin;
};

namespace Staff {
// The required-field message built from the captions, or empty.
QString check(const StaffRecord& r);
// Writes the staff member (id 0: a new one with a new code) and returns the
// code; throws DbError with nothing written.
QString save(const StaffRecord& r, int id);
} // namespace Staff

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

  private:
    int m_id = 0; // the row edited; 0 adds
};
extern Tywycz_caozuo_frm* ywycz_caozuo_frm;
