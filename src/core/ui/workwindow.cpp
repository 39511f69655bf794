/*
 * Gathers what the work windows share. This covers the work-area geometry with its test hook,
 * preset sizing and centring, and the WorkWindow base, which turns show and activation into
 * FormShow and FormActivate and keeps Enter and Escape from acting on the dialog. It also provides
 * factories for named controls, event filters parented to the control they watch so they die with
 * it, a save runner that turns the known database exceptions into messages, and splitter sizes
 * kept in dm->LayoutIni.
 */
#include "core/ui/workwindow.h"

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/platform/app.h"
#include "core/platform/shell.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Empty until a test sets it, in which case rect asks the screen.
std::function<QRect()>& source() {
    static std::function<QRect()> s;
    return s;
}
} // namespace

QRect WorkArea::rect() {
    if (source()) return source()();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, as under some headless platforms, the fallback is a fixed 1024x738
    // area at the origin.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 738);
}

void WorkArea::setSource(std::function<QRect()> s) {
    source() = std::move(s);
}

namespace {
const char* const PresetSizeProperty = "PresetSize";
}

void PresetSize(QWidget* window, const QSize& size) {
    // The size is kept as a dynamic property so that SizeAndCentre, run later by the window's own
    // showing rule, finds it and does not replace it.
    window->setProperty(PresetSizeProperty, size);
    window->resize(size);
}

void SizeAndCentre(QWidget* window) {
    const QRect area = WorkArea::rect();
    // A window without the property gets an invalid QSize, so the percentages apply. For an area
    // of 1920x1040 at (0,0), the window becomes 1728x884 and moves to (96,78).
    const QSize preset = window->property(PresetSizeProperty).toSize();
    const int w = preset.isValid() ? preset.width() : area.width() * 90 / 100;
    const int h = preset.isValid() ? preset.height() : area.height() * 85 / 100;
    window->resize(w, h);
    window->move(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2);
}

WorkWindow::WorkWindow(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void WorkWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restore. Only
    // programmatic shows run the handlers, once per show. FormActivate may still run a second time
    // when WindowActivate follows, so heirs must bear repeats.
    if (!e->spontaneous()) {
        FormShow();
        // Activation does not always arrive (no window manager), so the layout
        // is also restored when the window is shown.
        FormActivate();
    }
}

bool WorkWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(e);
}

// Enter belongs to the focused control; it never presses a default button.
void WorkWindow::keyPressEvent(QKeyEvent* e) {
    // Swallowing Enter here keeps QDialog's handler from ever pressing a default or auto-default
    // button. Accepting the event also keeps it from reaching the parent.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    // A window shown as a page of another leaves Escape to the window around it.
    if (e->key() == Qt::Key_Escape && !isWindow()) {
        // An ignored event travels to the parent widget, which for an embedded window is the
        // window around it.
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace {
// Runs `onEnter` for Enter pressed in the control, and keeps the key from it.
class EnterFilter : public QObject {
  public:
    // The filter is parented to the control, so it is deleted along with the control.
    EnterFilter(QWidget* control, std::function<void()> onEnter)
        : QObject(control), m_onEnter(std::move(onEnter)) {}
    // Returning true consumes Return and Enter before the control sees them. Every other event
    // passes through untouched.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        m_onEnter();
        return true;
    }

  private:
    std::function<void()> m_onEnter;
};
} // namespace

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With autoDefault off, a focused button never becomes the default, so an Enter reaching
    // QDialog would find none to press.
    b->setAutoDefault(false);
    // Enter on the focused button presses it, as Space does (no button is a
    // default one, so Enter typed in an edit never presses one).
    b->installEventFilter(new EnterFilter(b, [b] { b->click(); }));
    return b;
}

QLineEdit* NamedEdit(QWidget* parent, const char* name, std::optional<NumberRule> number) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (number) InstallNumberKeys(e, *number);
    return e;
}

QHBoxLayout* OkCancelButtons(QWidget* parent, QPushButton*& ok, QPushButton*& cancel, const char* okName,
                             const char* cancelName) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    ok = NamedButton(parent, okName, "确定");
    cancel = NamedButton(parent, cancelName, "取消");
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QAction* NamedAction(QMenu* menu, const char* name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

QTreeWidget* NamedTree(QWidget* parent, const char* name) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setHeaderHidden(true);
    return t;
}

QDateEdit* NamedDatePicker(QWidget* parent, const char* name) {
    auto* d = new DateEdit(parent);
    d->setObjectName(name);
    d->setDate(Clock::today());
    return d;
}

void AddDateRange(QWidget* parent, QBoxLayout* row, QDateEdit*& from, QDateEdit*& to) {
    from = NamedDatePicker(parent, "DateTimePicker1");
    to = NamedDatePicker(parent, "DateTimePicker2");
    // Named so in the refusal of a date typed that is no date.
    from->setProperty("dateCaption", "起始日期");
    to->setProperty("dateCaption", "截止日期");
    auto* fromLabel = new QLabel("从：", parent);
    auto* toLabel = new QLabel("到：", parent);
    fromLabel->setBuddy(from);
    toLabel->setBuddy(to);
    row->addWidget(fromLabel);
    row->addWidget(from);
    row->addWidget(toLabel);
    row->addWidget(to);
}

QMenu* GridPopupMenu(QWidget* window, DataGrid* grid) {
    auto* menu = new QMenu(window);
    menu->setObjectName("PopupMenu1");
    grid->setPopupMenu(menu);
    return menu;
}

QHBoxLayout* ChoiceRow(QWidget* parent, const char* name, QLineEdit*& edit, const char* buttonName,
                       QToolButton*& button) {
    edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    button = new QToolButton(parent);
    button->setObjectName(buttonName);
    button->setText("…");
    button->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

namespace {
// The banner picture stretched once over the whole width: tiled, its logo
// would come again in the middle of a wide window, under the heading.
class BannerLabel : public QLabel {
  public:
    BannerLabel(const QString& text, QWidget* parent, const QPixmap& picture)
        : QLabel(text, parent), m_picture(picture) {}

  protected:
    void paintEvent(QPaintEvent* e) override {
        if (!m_picture.isNull()) {
            QPainter p(this);
            // The picture is scaled to the label's full rectangle and painted first, and the base
            // paint then draws the heading over it.
            p.drawPixmap(rect(), m_picture);
        }
        QLabel::paintEvent(e);
    }

  private:
    QPixmap m_picture;
};
} // namespace

QLabel* Banner(QWidget* parent, const QString& heading, const char* name) {
    const QString file = App::path("data/image/top.jpg");
    // A missing file gives a null pixmap. The label then paints plain, and its text keeps the
    // palette's usual colour.
    const QPixmap picture = QFileInfo::exists(file) ? QPixmap(file) : QPixmap();
    auto* label = new BannerLabel(heading, parent, picture);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(40);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    label->setFont(f);
    if (!picture.isNull()) { // the picture is dark blue
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
    }
    return label;
}

namespace {
const char* const SplitterKey = "sizes";

class SplitterKeeper : public QObject {
  public:
    SplitterKeeper(QSplitter* splitter, const QString& section)
        : QObject(splitter), m_splitter(splitter), m_section(section) {
        // splitterMoved comes from moving a handle, so only the user's moves mark the sizes for
        // saving.
        connect(splitter, &QSplitter::splitterMoved, this, [this] { m_moved = true; });
        splitter->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // The sizes are written on Hide, that is when the window closes, as a comma list such as
        // "200,600". Nothing is written while dm is null or when the user moved nothing since the
        // last write.
        if (e->type() == QEvent::Hide && m_moved && dm) {
            QStringList sizes;
            for (int size : m_splitter->sizes())
                sizes << QString::number(size);
            dm->LayoutIni.writeString(m_section, SplitterKey, sizes.join(','));
            m_moved = false;
        }
        // Returning false lets the splitter and its window go on handling the event normally.
        return false;
    }

  private:
    QSplitter* m_splitter;
    QString m_section;
    bool m_moved = false;
};
} // namespace

bool RunSave(const std::function<void()>& save, const QString& failure) {
    try {
        // True only when save returns normally. Exceptions of any other type pass on to the
        // caller.
        save();
        return true;
    } catch (const RecordEdit::Refused& refused) {
        Prompt::message(refused.message());
    } catch (const RecordEdit::Gone& gone) {
        Prompt::message(gone.message());
    } catch (const DbError& e) {
        Prompt::error(failure + e.reason());
    }
    return false;
}

bool OpenWithDesktop(const QString& target) {
    if (Shell::open(target)) return true;
    // Addresses with a scheme are shown as given, and paths with the platform's native separators.
    const QString shown = target.contains("://") ? target : QDir::toNativeSeparators(target);
    Prompt::message(QString("无法打开“%1”：此计算机没有能打开它的程序，或它已不存在。").arg(shown));
    return false;
}

void KeepSplitterPosition(QSplitter* splitter, const QString& section) {
    if (dm) {
        QList<int> sizes;
        // "200,-5,x" reads as [200,0,0], because negatives clamp to 0 and non-numbers read as 0. A
        // count that differs from the splitter's panes is ignored.
        for (const QString& part :
             dm->LayoutIni.readString(section, SplitterKey).split(',', Qt::SkipEmptyParts))
            sizes << qMax(0, part.toInt());
        // Sizes are shares: a window of another size keeps the same proportions.
        if (sizes.size() == splitter->count()) splitter->setSizes(sizes);
    }
    // The keeper is installed even when dm is null, and it is owned by the splitter.
    new SplitterKeeper(splitter, section);
}

void EnterMovesFocus(QWidget* control) {
    // As a Tab pressed in the control.
    control->installEventFilter(new EnterFilter(control, [control] {
        // The Tab is sent synchronously to the control itself, so the usual focus-chain handling
        // moves the focus on.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &tab);
    }));
}

void EnterGoesTo(QLineEdit* edit, QPushButton* button) {
    button->setAutoDefault(true); // Enter on the focused button presses it
    QObject::connect(edit, &QLineEdit::returnPressed, button,
                     [button] { button->setFocus(Qt::TabFocusReason); });
}

namespace {
class ExitFilter : public QObject {
  public:
    ExitFilter(QWidget* control, std::function<void()> handler)
        : QObject(control), m_handler(std::move(handler)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Focus lost to another window or to a popup such as a context menu does not count as
        // leaving. Returning false lets the control still handle its FocusOut.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) m_handler();
        return false;
    }

  private:
    std::function<void()> m_handler;
};
} // namespace

void OnExit(QWidget* control, std::function<void()> handler) {
    control->installEventFilter(new ExitFilter(control, std::move(handler)));
}
