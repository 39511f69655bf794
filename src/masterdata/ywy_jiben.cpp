/*
 * The staff list window. A department tree filters the grid of yewuyuan rows. 添加 and 修改 set
 * EditMode and open the staff editor modally; the editor reads EditMode and calls Reload after a
 * save. Reload rebuilds the tree before the grid, so a new department shows at once. The same
 * window also opens as a chooser through choose.
 */
#include "masterdata/ywy_jiben.h"

#include "core/data/captions.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/smswindow.h"
#include "core/ui/windows.h"
#include "masterdata/ywycz_caozuo.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

Tywy_jiben_frm* ywy_jiben_frm = nullptr;
static Windows::Register<Tywy_jiben_frm> reg("ywy_jiben_frm", ywy_jiben_frm);

namespace {
// The grid's query for the root: every staff member, in id order.
const char* const AllStaff = "select * from yewuyuan order by id";
// Null and "" are the same department.
const char* const Department = "coalesce(yiewufw, '')";
} // namespace

Tywy_jiben_frm::Tywy_jiben_frm(QWidget* parent) : TB_jiben_frm(parent) {
    setObjectName("ywy_jiben_frm");
    setWindowTitle("员工信息");
    RzToolButton4 = AddToolButton("RzToolButton4", "单独发短信");
    RzToolButton5 = AddToolButton("RzToolButton5", "群发短信");
    N5 = NamedAction(PopupMenu1, "N5", "单独发短信");
    N6 = NamedAction(PopupMenu1, "N6", "群发短信");
    connect(RzToolButton4, &QToolButton::clicked, this, &Tywy_jiben_frm::SendOneClick);
    connect(RzToolButton5, &QToolButton::clicked, this, &Tywy_jiben_frm::SendAllClick);
    connect(N5, &QAction::triggered, this, &Tywy_jiben_frm::SendOneClick);
    connect(N6, &QAction::triggered, this, &Tywy_jiben_frm::SendAllClick);
    connect(RzTreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { RzTreeView1Click(item); });

    // The root's caption is section ywy's caption of yiewufw, with 业务范围 as fallback, so the tree
    // follows a renamed column.
    GroupCaptions = Captions::read("ywy", "yiewufw", "业务范围");
    BuildGroupTree();
    DBGridEh1->setQuery(AllStaff);
    DBGridEh1->setColumns({"bianhao", "zbianhao", "mingcheng", "pinyin", "xingbie", "ruzhiriqi", "sfzaigang",
                           "jbgongzi", "ljjiangjin", "yiewufw", "yiewupq", "QQ", "EMAIL", "shouji", "dianhua",
                           "yuanji", "xianzhu"});
    for (const QString& f : DBGridEh1->fields())
        DBGridEh1->setCaptionFromIni(f, "ywy");
    DBGridEh1->setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("mingcheng", DataGrid::FooterKind::Count);
    HiddenOnActivate = {"bianhao"};
}

void Tywy_jiben_frm::BuildGroupTree() {
    RzTreeView1->clear();
    auto* root = new QTreeWidgetItem(RzTreeView1, {GroupCaptions});
    // Department folds null into '', so both show as one child with empty text; order by 1 sorts
    // the departments.
    QSqlQuery q = dm->OpenSQL(QString("select distinct %1 from yewuyuan order by 1").arg(Department));
    while (q.next())
        new QTreeWidgetItem(root, {q.value(0).toString()});
    root->setExpanded(true);
}

void Tywy_jiben_frm::RzTreeView1Click(QTreeWidgetItem* item) {
    if (!item) return;
    // Only children are departments; the root has no parent and shows all staff again. A child's
    // text is bound through the same coalesce, so an empty-text child matches rows holding null as
    // well as ''.
    if (item->parent())
        DBGridEh1->setQuery(QString("select * from yewuyuan where %1 = ? order by id").arg(Department),
                            {item->text(0)});
    else
        DBGridEh1->setQuery(AllStaff);
}

void Tywy_jiben_frm::Reload(const QString& code) {
    BuildGroupTree();
    TB_jiben_frm::Reload(code);
}

void Tywy_jiben_frm::RzToolButton1Click() {
    // EditMode is set before the editor is shown, because the editor's constructor reads it to
    // choose between adding and loading the current row.
    EditMode = 0;
    Windows::showModal(ywycz_caozuo_frm, this);
}

void Tywy_jiben_frm::RzToolButton3Click() {
    // A current row whose bianhao is empty counts as no selection.
    if (!HasCurrentRow() || DBGridEh1->currentValue("bianhao").toString().isEmpty()) {
        Prompt::message("您没有选中记录");
        return;
    }
    EditMode = 1;
    Windows::showModal(ywycz_caozuo_frm, this);
}

void Tywy_jiben_frm::RzToolButton2Click() {
    DeleteCurrent(Staff::deletion());
}

void Tywy_jiben_frm::N4Click() {
    Windows::open("ywyzd_caozuo_frm", this);
}

void Tywy_jiben_frm::SendOneClick() {
    SmsWindow::sendToCurrent(this, DBGridEh1);
}

void Tywy_jiben_frm::SendAllClick() {
    SmsWindow::sendToAll(this, DBGridEh1);
}

int Tywy_jiben_frm::choose(QWidget* parent, const Picker::Request<Picker::Take>& request) {
    return OpenToChoose(ywy_jiben_frm, parent, {Picker::taking(request.take), request.size});
}
