/*
 * Keeps a settings file as a list of parsed lines in memory, filled again by load() whenever the
 * file's size or modification time differs from what was last seen. Readers call load(), then find
 * the section header and the entry below it by name without regard to case. Writers call reload()
 * to start from the file as it stands, edit the line list in place and save() it whole as UTF-8
 * with CRLF endings. An m_size of -1 marks the memory copy as not matching the file, so the next
 * load() reads it again. Lines that are neither headers nor entries keep their text and are
 * written back unchanged.
 */
#include "core/data/inifile.h"

#include "core/data/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

IniFile::IniFile(const QString& path) : m_path(path) {}

// Dropping the lines and setting m_size to -1 makes the next read load the new file.
void IniFile::setPath(const QString& path) {
    m_path = path;
    m_lines.clear();
    m_size = -1;
}

bool IniFile::exists() const {
    return QFileInfo::exists(m_path);
}

// The file is read again whenever it changed on disk (another window, another
// program), so nothing stale is served.
void IniFile::load() const {
    QFileInfo fi(m_path);
    // A missing file reads as empty, so every read returns its default; the -1 makes sure a file
    // created later is loaded.
    if (!fi.exists()) {
        m_lines.clear();
        m_size = -1;
        return;
    }
    // refresh() takes size and time from the disk now rather than from any value QFileInfo has
    // cached.
    fi.refresh();
    // With size and time unchanged, the lines already held are kept, so a change of the same size
    // within one time tick is not seen here; writes therefore use reload().
    if (fi.size() == m_size && fi.lastModified() == m_stamp) return;
    m_size = fi.size();
    m_stamp = fi.lastModified();
    m_lines.clear();
    QFile f(m_path);
    // When the file cannot be opened, the lines stay empty while size and time are already
    // recorded, so the empty result stands until the file changes.
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are decoded again as GBK where a GBK decoder is available;
    // otherwise the UTF-8 result stands.
    if (utf8.hasError()) {
        QStringDecoder gbk("GBK");
        if (gbk.isValid()) text = gbk(bytes);
    }
    text.replace("\r\n", "\n");
    QStringList rows = text.split('\n');
    // A final newline leaves an empty last row, dropped so that each save() does not add another
    // blank line.
    if (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();
    for (const QString& row : rows) {
        Line l;
        l.text = row;
        const QString t = row.trimmed();
        // A trimmed line in brackets is a header whose name is trimmed inside too, so "[ Main ]"
        // names Main.
        if (t.startsWith('[') && t.endsWith(']')) {
            l.kind = Line::Section;
            l.name = t.mid(1, t.size() - 2).trimmed();
        } else if (!t.startsWith(';') && !t.startsWith('#') && t.contains('=')) {
            const int eq = row.indexOf('=');
            l.kind = Line::Entry;
            l.name = row.left(eq).trimmed();
            l.value = row.mid(eq + 1).trimmed();
        }
        m_lines.append(l);
    }
}

bool IniFile::save() const {
    QString text;
    for (const Line& l : m_lines)
        text += l.text + "\r\n";
    if (!WholeFile::write(m_path, text.toUtf8())) {
        m_size = -1; // what did not reach the file is read from the file again, not served from memory
        return false;
    }
    // Recording the written file's size and time keeps the next load() from reading the file back.
    QFileInfo fi(m_path);
    m_size = fi.size();
    m_stamp = fi.lastModified();
    return true;
}

int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Section && m_lines[i].name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The end is one past the section's last line: the next header's index, or the line count.
int IniFile::sectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Section)
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString& key) const {
    // A missing section (-1) has no keys; with duplicate keys in a section the first one wins.
    if (sectionLine < 0) return -1;
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Entry && m_lines[i].name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    load();
    const int k = findKey(findSection(section), key);
    return k < 0 ? def : m_lines[k].value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    bool ok = false;
    // A value that is missing or not an integer, such as "12.5", gives def.
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : def;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const {
    bool ok = false;
    const double v = readString(section, key).toDouble(&ok);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    const QString v = readString(section, key).trimmed().toLower();
    // -1 counts as true as well as 1.
    if (v == "1" || v == "true" || v == "-1") return true;
    if (v == "0" || v == "false") return false;
    return def;
}

// A write starts from the file as it is, read afresh even within the tick of
// the last read: another PC's change of another key must survive it.
void IniFile::reload() const {
    // -1 never equals a real size, so load() reads the file whatever its time says.
    m_size = -1;
    load();
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    reload();
    int s = findSection(section);
    if (s < 0) {
        // A new section goes at the end, after one blank line unless the file is empty or already
        // ends with a blank line.
        if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty()) m_lines.append(Line{});
        m_lines.append(Line{Line::Section, '[' + section + ']', section, {}});
        s = m_lines.size() - 1;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        m_lines[k].value = value;
        // The text is rebuilt from the stored name, so the key keeps its written case and loses
        // any spacing around '='.
        m_lines[k].text = m_lines[k].name + '=' + value;
    } else {
        // After the section's last entry, before blank lines that separate sections.
        int at = sectionEnd(s);
        // Example: header at 0, entry at 1, blank at 2, next header at 3. sectionEnd gives 3, the
        // blank at 2 is stepped over, and the new entry goes in at 2.
        while (at - 1 > s && m_lines[at - 1].kind == Line::Other && m_lines[at - 1].text.trimmed().isEmpty())
            --at;
        m_lines.insert(at, Line{Line::Entry, key + '=' + value, key, value});
    }
    return save();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeFloat(const QString& section, const QString& key, double value) {
    return writeString(section, key, QString::number(value, 'g', 15));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? "1" : "0");
}

bool IniFile::sectionExists(const QString& section) const {
    load();
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    load();
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::readSections() const {
    load();
    QStringList out;
    for (const Line& l : m_lines)
        if (l.kind == Line::Section) out << l.name;
    return out;
}

QStringList IniFile::readSection(const QString& section) const {
    load();
    QStringList out;
    const int s = findSection(section);
    if (s < 0) return out;
    for (int i = s + 1, end = sectionEnd(s); i < end; ++i)
        if (m_lines[i].kind == Line::Entry) out << m_lines[i].name;
    return out;
}

QStringList IniFile::readSectionValues(const QString& section) const {
    load();
    QStringList out;
    const int s = findSection(section);
    if (s < 0) return out;
    for (int i = s + 1, end = sectionEnd(s); i < end; ++i)
        if (m_lines[i].kind == Line::Entry) out << m_lines[i].name + '=' + m_lines[i].value;
    return out;
}

bool IniFile::eraseSection(const QString& section) {
    reload();
    const int s = findSection(section);
    // A missing section counts as erased and nothing is written; otherwise the header and every
    // line up to the next header go, comments and blanks included.
    if (s < 0) return true;
    m_lines.erase(m_lines.begin() + s, m_lines.begin() + sectionEnd(s));
    return save();
}

QString IniFile::writeFailure() const {
    return "设置文件无法写入：" + QDir::toNativeSeparators(m_path);
}

bool IniFile::deleteKey(const QString& section, const QString& key) {
    reload();
    const int k = findKey(findSection(section), key);
    // A missing key is not an error, and the file is left untouched.
    if (k < 0) return true;
    m_lines.removeAt(k);
    return save();
}
