#include "core/ui/uresourceload.h"

#include "core/platform/app.h"
#include "core/ui/bmpbutton.h"
#include "core/ui/prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QResource>

namespace {
const char* const MainLibrary = "Resuorce.dll";
const char* const VersionLibrary = "ResIntf.dll";
const char* const BitmapNames[] = {"SPLASHBMP", "LOGINBMP", "TAB_UP", "TAB_DOWN", "BUTTON_UP", "BUTTON_DOWN"};

struct Loaded {
    QHash<QString, QImage> bitmaps;
    QStringList oem;
    QStringList goods;
};
// This is a function-local static, so the store is built on first use and every accessor sees the
// same copy until the program ends.
Loaded& loaded() {
    static Loaded l;
    return l;
}

QString missingResourceText(const QString& name) {
    return QString("在映像文件中找不到指定的资源名: %1").arg(name);
}

// A text resource read whole, as lines.
bool readLines(const ResourceLibrary& lib, const QString& name, QStringList* lines, QString* error) {
    const QByteArray bytes = lib.data("TEXT", name);
    if (bytes.isEmpty()) {
        *error = missingResourceText(name);
        return false;
    }
    // The bytes are decoded as UTF-8 and split on '\n'. A trailing '\r' is then cut off, so CRLF
    // text gives the same lines. For example, "a=1\r\nb=2\r\n\r\n" becomes ["a=1", "b=2"] once the
    // trailing empty lines are removed.
    QStringList out = QString::fromUtf8(bytes).split('\n');
    for (QString& l : out)
        if (l.endsWith('\r')) l.chop(1);
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    *lines = out;
    return true;
}

// Returns the text after the first line whose "name=" prefix matches in any case. "SoftVerNew=x"
// answers "softvernew" with "x". No match returns an empty string, which looks the same as an
// empty value.
QString valueOf(const QStringList& lines, const QString& name) {
    const QString prefix = name + '=';
    for (const QString& l : lines)
        if (l.startsWith(prefix, Qt::CaseInsensitive)) return l.mid(prefix.size());
    return {};
}

// Only the first matching line is replaced, and it is rewritten with the caller's spelling of the
// name. When no line matches, a new line is appended at the end.
void setValue(QStringList& lines, const QString& name, const QString& value) {
    const QString prefix = name + '=';
    for (QString& l : lines)
        if (l.startsWith(prefix, Qt::CaseInsensitive)) {
            l = prefix + value;
            return;
        }
    lines.append(prefix + value);
}
} // namespace

// Giving each file its own root keeps the two libraries' resources apart while both are registered
// at once.
ResourceLibrary::ResourceLibrary(const QString& fileName)
    : m_fileName(fileName), m_path(App::path(fileName)), m_root("/resourcefile/" + fileName) {}

ResourceLibrary::~ResourceLibrary() {
    // The resource is unregistered only if this object registered it. A failed load leaves nothing
    // to release.
    if (m_loaded) QResource::unregisterResource(m_path, m_root);
}

bool ResourceLibrary::exists() const {
    return QFileInfo(m_path).isFile();
}

bool ResourceLibrary::load() {
    if (m_loaded) return true;
    // Registration fails for a file that is not an rcc binary. m_loaded then stays false, so a
    // later call to load tries again.
    m_loaded = exists() && QResource::registerResource(m_path, m_root);
    return m_loaded;
}

QByteArray ResourceLibrary::data(const QString& type, const QString& name) const {
    if (!m_loaded) return {};
    // An example path is ":/resourcefile/Resuorce.dll/BITMAP/TAB_UP". An unloaded library or a
    // missing entry yields empty bytes.
    QFile f(':' + m_root + '/' + type + '/' + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QImage ResourceLibrary::image(const QString& type, const QString& name) const {
    // Empty or undecodable bytes give a null QImage, which callers test with isNull.
    return QImage::fromData(data(type, name));
}

QString UResourceLoad::missingFileText(const QString& fileName) {
    return QString("程序依赖的文件: \"%1\" 没有找到").arg(fileName);
}

QString UResourceLoad::brokenFileText(const QString& fileName) {
    return QString("不能加载文件: \"%1\", 可能文件已经损坏").arg(fileName);
}

bool UResourceLoad::LoadResources(QString* error) {
    QString err;
    ResourceLibrary main(MainLibrary);
    ResourceLibrary version(VersionLibrary);
    // Both files are checked for existence before either is loaded. A missing "ResIntf.dll" is
    // therefore reported ahead of a broken "Resuorce.dll".
    if (!main.exists())
        err = missingFileText(MainLibrary);
    else if (!version.exists())
        err = missingFileText(VersionLibrary);
    else if (!main.load())
        err = brokenFileText(MainLibrary);
    else if (!version.load())
        err = brokenFileText(VersionLibrary);
    if (!err.isEmpty()) {
        if (error) *error = err;
        return false;
    }

    Loaded& l = loaded();
    // Stops at the first bitmap that is missing or cannot be decoded. Bitmaps inserted before that
    // point stay in the store, while the text lists keep whatever the previous successful load
    // left.
    for (const char* name : BitmapNames) {
        const QImage img = main.image("BITMAP", name);
        if (img.isNull()) {
            if (error) *error = missingResourceText(name);
            return false;
        }
        l.bitmaps.insert(name, img);
    }
    QStringList oem, goods, ver;
    // The || short-circuits, so err holds the message of the first text that could not be read and
    // the later ones are not read at all.
    if (!readLines(main, "OEMINFO", &oem, &err) || !readLines(main, "GOODSFIELDDEF", &goods, &err) ||
        !readLines(version, "VerInfo", &ver, &err)) {
        if (error) *error = err;
        return false;
    }
    // The version text of ResIntf.dll names the edition.
    setValue(oem, "softvernew", valueOf(ver, "softvernew"));
    l.oem = oem;
    l.goods = goods;
    return true;
}

QImage UResourceLoad::bitmap(const QString& name) {
    return loaded().bitmaps.value(name);
}
const QStringList& UResourceLoad::oemInfo() {
    return loaded().oem;
}
const QStringList& UResourceLoad::goodsFieldDef() {
    return loaded().goods;
}
QString UResourceLoad::oemValue(const QString& name) {
    return valueOf(loaded().oem, name);
}

bool UResourceLoad::DrawBmpButtons(QWidget* page) {
    QString error;
    if (!LoadResources(&error)) {
        Prompt::error(error);
        return false;
    }
    const QImage up = bitmap("BUTTON_UP");
    const QImage down = bitmap("BUTTON_DOWN");
    for (BmpButton* b : page->findChildren<BmpButton*>())
        if (b->tag() == 100) b->setBitmaps(up, down, Qt::white);
    // A new object is needed because the libraries of LoadResources were released when it
    // returned. This one is registered only for the test and is released again at this function's
    // end.
    ResourceLibrary version(VersionLibrary);
    if (!version.load()) {
        Prompt::error(brokenFileText(VersionLibrary));
        return false;
    }
    return true;
}
