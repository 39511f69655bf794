#pragma once
// The add-one-value dialog of the model window ("型号") and, as its base, what
// it shares with the colour window's: one name, refused when empty.

#include "core/ui/b_caozuo.h"

class QLabel;
class QLineEdit;

class TspValue_caozuo_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    // table, column, default caption ("型号") and the message for an empty name.
    TspValue_caozuo_frm(const char* table, const char* column, const char* caption, const char* emptyText,
                        QWidget* parent);
    QLabel* RzPanel1; // "增加型号"
    QLabel* RzLabel1; // "型号名称："
    QLineEdit* RzEdit1;

  public slots:
    void RzBitBtn1Click() override;

  private:
    QString m_table, m_column, m_emptyText;
};

class Tspxinghao_caozuo_frm : public TspValue_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tspxinghao_caozuo_frm(QWidget* parent = nullptr);
};
extern Tspxinghao_caozuo_frm* spxinghao_caozuo_frm;
