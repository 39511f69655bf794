#pragma once
// Card settings "会员卡设置": the rules of the membership scheme on one set of
// tabs. Each tab's page is made on its first selection and lives until the
// window closes.

#include "core/ui/workwindow.h"

#include <functional>

class QStackedLayout;
class QTabBar;

class Thycard_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Thycard_frm(QWidget* parent = nullptr);
    ~Thycard_frm() override;

    QTabBar* RzTabControl1;
    QWidget* RzPanel_main; // holds the pages

  public slots:
    void RzTabControl1Change();

  private:
    void showPage(int tab);
    template <class W> W* page(W*& var);

    QStackedLayout* m_pages;
    QList<std::function<void()>> m_free; // frees a page and clears its variable
};
extern Thycard_frm* hycard_frm;
