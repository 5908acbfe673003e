// SPDX-License-Identifier: MIT
// A stand-in for AutoCAD's automation server, for tests only: registered
// under the class names of the AutoCAD releases, it writes down every call
// it receives, one line a call, into the file that $SKETRA_TEST_ACAD_LOG
// names:
//
//   16#1 Application.ActiveDocument
//   16#1 Document.SetVariable BSTR:OSMODE I2:0
//   16#1 ModelSpace.InsertBlock [R8:0 R8:0 R8:0] BSTR:/d/a.dwg R8:1 R8:1 R8:1 I2:0
//
// where "16" is the class name's suffix and "#1" the instance of that class.
// A new instance holds one unsaved drawing (full name ""); Documents.Open
// makes the named drawing the active one; Blocks.Add refuses names that
// AutoCAD does not take as block names.

#include "acadinterfaces.h"

#include "platform/com/binding.h"
#include "platform/com/server.h"

#include <QFile>
#include <QHash>
#include <QMap>

#include <array>
#include <memory>

namespace acadrecorder {

namespace {

// ---- Writing calls down ----------------------------------------------------

QString formatted(const Variant &v)
{
    // Each value becomes a type tag, a colon and its text, so a log line tells an I2:0 from an
    // R8:0 that a plain number would hide.
    switch (v.type()) {
    case com::VarType::Empty: return QStringLiteral("Empty");
    case com::VarType::Bool: return QStringLiteral("BOOL:%1").arg(v.rawInt());
    case com::VarType::I2: return QStringLiteral("I2:%1").arg(v.rawInt());
    case com::VarType::I4: return QStringLiteral("I4:%1").arg(v.rawInt());
    // Fifteen significant digits keep rounding noise out of the log: 1.0 prints as R8:1 and 0.1 as
    // R8:0.1, where seventeen digits would give 0.10000000000000001.
    case com::VarType::R8: return QStringLiteral("R8:") + QString::number(v.rawDouble(), 'g', 15);
    case com::VarType::String: return QStringLiteral("BSTR:") + v.rawText();
    // An object that can be read as a collection is written out item by item, which is how a point
    // shows as [R8:0 R8:0 R8:0]. Other objects have no text to compare, so they all read "Object".
    case com::VarType::Dispatch: {
        auto c = v.object().as<com::ICollection>();
        if (!c)
            return QStringLiteral("Object");
        QStringList items;
        // Collection items count from 1, and the upper bound is inclusive. The recursion gives
        // nested collections nested brackets; an empty collection prints as [].
        for (qint32 i = 1; i <= c->Count(); ++i)
            items << formatted(c->Item(i));
        return u'[' + items.join(u' ') + u']';
    }
    default: return com::typeName(v.type()) + u':' + v.toText();
    }
}

// Shared by an application and all the objects reached from it, so their lines carry the same
// instance name. The shared_ptr keeps it valid for a document or block list that outlives its
// application.
struct Session {
    QString name; // "16#1"
    bool visible = false;
};

// The objects below call this before they act, so a call that then throws is still in the log.
void record(const Session *s, const QString &call, std::initializer_list<Variant> args = {})
{
    // Read anew on each call, so a test can redirect or stop the recording while the library stays
    // loaded. Unset or empty means nothing is written.
    const QString path = qEnvironmentVariable("SKETRA_TEST_ACAD_LOG");
    if (path.isEmpty())
        return;
    QString line = (s ? s->name : QStringLiteral("?")) + u' ' + call;
    for (const Variant &a : args)
        line += u' ' + formatted(a);
    // Opening in append mode and closing again for each call leaves the whole line readable by the
    // time the call returns. It also lets the file be deleted between calls: the next call simply
    // creates it again.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((line + u'\n').toUtf8());
}

// ---- The objects -----------------------------------------------------------

class ModelSpace final : public com::Dispatch<IAcadModelSpace> {
public:
    explicit ModelSpace(std::shared_ptr<Session> s) : m_s(std::move(s)) {}
    void InsertBlock(const Variant &InsertionPoint, const Variant &Name, const Variant &Xscale, const Variant &Yscale,
                     const Variant &Zscale, const Variant &Rotation) override
    {
        // Recording is the whole effect: no block is looked up and the drawing keeps no trace of
        // the insertion.
        record(m_s.get(), QStringLiteral("ModelSpace.InsertBlock"), {InsertionPoint, Name, Xscale, Yscale, Zscale, Rotation});
    }

private:
    std::shared_ptr<Session> m_s;
};

class Blocks final : public com::Dispatch<IAcadBlocks> {
public:
    explicit Blocks(std::shared_ptr<Session> s) : m_s(std::move(s)) {}
    void Add(const Variant &InsertionPoint, const Variant &Name) override
    {
        record(m_s.get(), QStringLiteral("Blocks.Add"), {InsertionPoint, Name});
        const QString name = Name.toText();
        // One forbidden character anywhere in the name is enough to refuse it: "/d/a.dwg" fails on
        // its slash, while "a-1" passes. The call has been logged by then, so a refused name still
        // shows up in the record.
        for (QChar c : QStringLiteral("<>/\\\":;?*|,=`"))
            if (name.contains(c))
                throw com::Error(com::E_INVALIDARG, com::E_INVALIDARG, QStringLiteral("AutoCAD"), QStringLiteral("Invalid input"));
    }

private:
    std::shared_ptr<Session> m_s;
};

class Document;
// The one list that an application, its document collection and its documents share, so that
// opening or closing through one is seen by the others. Since it owns documents that in turn own
// it, it forms a reference cycle that has to be broken by hand.
struct Drawings {
    std::vector<ComPtr<IAcadDocument>> open; // the last one is active
};

class Document final : public com::Dispatch<IAcadDocument> {
public:
    Document(std::shared_ptr<Session> s, std::shared_ptr<Drawings> d, QString fullName)
        : m_s(std::move(s)), m_drawings(std::move(d)), m_fullName(std::move(fullName)) {}

    void SetVariable(const Variant &Name, const Variant &Value) override
    {
        record(m_s.get(), QStringLiteral("Document.SetVariable"), {Name, Value});
        // Upper-casing the key here and in GetVariable makes names case-insensitive: a value set
        // as "osmode" is found as "OSMODE". Setting a name again replaces its value, and the
        // Variant is kept with the type it came in.
        m_variables.insert(Name.toText().toUpper(), Value);
    }
    Variant GetVariable(const Variant &Name) override
    {
        record(m_s.get(), QStringLiteral("Document.GetVariable"), {Name});
        // A variable that was never set yields a default-constructed Variant, not an error.
        return m_variables.value(Name.toText().toUpper());
    }
    QString FullName() override
    {
        record(m_s.get(), QStringLiteral("Document.FullName"));
        return m_fullName;
    }
    ComPtr<IAcadBlocks> Blocks() override
    {
        record(m_s.get(), QStringLiteral("Document.Blocks"));
        // A new object for each call is enough, as it holds nothing but the session. The namespace
        // is spelled out because inside this class the bare name means the member function.
        return com::make<acadrecorder::Blocks>(m_s);
    }
    ComPtr<IAcadModelSpace> ModelSpace() override
    {
        record(m_s.get(), QStringLiteral("Document.ModelSpace"));
        return com::make<acadrecorder::ModelSpace>(m_s);
    }
    void Close() override
    {
        record(m_s.get(), QStringLiteral("Document.Close"));
        // Matched by identity, not by name, so closing one of two documents opened from the same
        // path leaves the other. The one opened before it becomes active if this was the last in
        // the list; closing twice removes nothing more.
        std::erase_if(m_drawings->open, [this](const ComPtr<IAcadDocument> &d) { return d.get() == this; });
    }

private:
    std::shared_ptr<Session> m_s;
    std::shared_ptr<Drawings> m_drawings;
    QString m_fullName;
    QHash<QString, Variant> m_variables;
};

class Documents final : public com::Dispatch<IAcadDocuments> {
public:
    Documents(std::shared_ptr<Session> s, std::shared_ptr<Drawings> d) : m_s(std::move(s)), m_drawings(std::move(d)) {}
    ComPtr<IAcadDocument> Open(const Variant &Name) override
    {
        record(m_s.get(), QStringLiteral("Documents.Open"), {Name});
        // The name is taken as the full name without looking for a file on disk, so tests can open
        // paths that do not exist.
        ComPtr<IAcadDocument> doc = com::make<Document>(m_s, m_drawings, Name.toText());
        // Going to the end of the list is what makes the drawing active. No duplicates are merged:
        // a new application holds 1 drawing, and opening the same path twice makes it 3.
        m_drawings->open.push_back(doc);
        return doc;
    }
    qint32 Count() override
    {
        record(m_s.get(), QStringLiteral("Documents.Count"));
        return qint32(m_drawings->open.size());
    }

private:
    std::shared_ptr<Session> m_s;
    std::shared_ptr<Drawings> m_drawings;
};

class Application final : public com::Dispatch<IAcadApplication> {
public:
    explicit Application(const QString &suffix) : m_s(std::make_shared<Session>()), m_drawings(std::make_shared<Drawings>())
    {
        // Counts instances per suffix for as long as the library stays loaded. The first two of
        // "16" are named 16#1 and 16#2, and the first of "17" is still 17#1, as a missing entry
        // starts from 0.
        static QHash<QString, int> serials;
        m_s->name = suffix + u'#' + QString::number(++serials[suffix]);
        m_drawings->open.push_back(com::make<Document>(m_s, m_drawings, QString()));
    }
    // Clearing the list breaks the cycle between the list and its documents, which would otherwise
    // keep each other alive. A document that a client still holds survives, but is no longer
    // counted as open.
    ~Application() override
    {
        // Drawings hold the session list too; let them go with the application.
        m_drawings->open.clear();
    }

    ComPtr<IAcadDocument> ActiveDocument() override
    {
        record(m_s.get(), QStringLiteral("Application.ActiveDocument"));
        // Reached once every drawing has been closed. The check must come before back(), which is
        // undefined on an empty vector.
        if (m_drawings->open.empty())
            throw com::Error(com::E_FAIL, com::E_FAIL, QStringLiteral("AutoCAD"), QStringLiteral("No document is open"));
        return m_drawings->open.back();
    }
    ComPtr<IAcadDocuments> Documents() override
    {
        record(m_s.get(), QStringLiteral("Application.Documents"));
        return com::make<acadrecorder::Documents>(m_s, m_drawings);
    }
    bool Visible() override
    {
        record(m_s.get(), QStringLiteral("Application.Visible"));
        return m_s->visible;
    }
    void setVisible(const Variant &Visible) override
    {
        record(m_s.get(), QStringLiteral("Application.Visible="), {Visible});
        m_s->visible = Visible.toBool();
    }
    void ZoomAll() override { record(m_s.get(), QStringLiteral("Application.ZoomAll")); }

private:
    std::shared_ptr<Session> m_s;
    std::shared_ptr<Drawings> m_drawings;
};

// ---- Type information and registration --------------------------------------

struct Release {
    // Used twice: as the tail of the registered class name and as the start of the instance name
    // in the log.
    const char *suffix;
    com::Guid clsid;
};
// clang-format off
constexpr std::array<Release, 9> kReleases{{
    {"14",   com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8b14}")},
    {"15",   com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8b15}")},
    {"15.1", com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8b51}")},
    {"16",   com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8b16}")},
    {"16.1", com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8b61}")},
    {"16.2", com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8b62}")},
    {"17",   com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8b17}")},
    {"17.1", com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8b71}")},
    {"17.2", com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8b72}")},
}};
// clang-format on

template <size_t I>
com::IDispatch *createApplication()
{
    // The index is a template argument so that each release gets its own function without
    // parameters, which can be stored as a plain pointer in c.create and still knows its suffix.
    return new Application(QString::fromLatin1(kReleases[I].suffix));
}

template <size_t I>
com::CoClassInfo coclass()
{
    com::CoClassInfo c;
    c.name = QStringLiteral("AcadApplication");
    c.clsid = kReleases[I].clsid;
    c.progId = QStringLiteral("AutoCAD.Application.") + QString::fromLatin1(kReleases[I].suffix);
    // The function's address is stored, not its result, so the interface table is built only when
    // something asks for it.
    c.defaultInterface = &IAcadApplication::typeInfo;
    c.create = &createApplication<I>;
    return c;
}

template <size_t... I>
std::vector<com::CoClassInfo> classes(std::index_sequence<I...>)
{
    // Expands to one entry per index, in the order of kReleases. A new release needs only a row
    // there and a larger array size.
    return {coclass<I>()...};
}

const com::TypeLibInfo &typeLib()
{
    // Built once, on the first call; later calls return a reference to the same object, which
    // stays valid until static destruction.
    static const com::TypeLibInfo lib = [] {
        com::TypeLibInfo t;
        t.name = QStringLiteral("AcadRecorder");
        t.libid = com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8a00}");
        t.helpString = QStringLiteral("AutoCAD automation recorder for tests");
        t.classes = classes(std::make_index_sequence<kReleases.size()>{});
        t.interfaces = {&IAcadApplication::typeInfo, &IAcadDocuments::typeInfo, &IAcadDocument::typeInfo,
                        &IAcadBlocks::typeInfo, &IAcadModelSpace::typeInfo};
        return t;
    }();
    return lib;
}

} // namespace

// clang-format off
const com::InterfaceInfo &IAcadApplication::typeInfo()
{
    using com::get; using com::method; using com::put;
    // Each row ties a member to its slot, dispatch id and public name. Visible appears twice under
    // id 0x3, once to read and once to write, with slots 9 and 10 telling the two apart.
    static const com::InterfaceInfo info{"IAcadApplication", iid, {
        get<&IAcadApplication::ActiveDocument>   (7,  0x1, "ActiveDocument"),
        get<&IAcadApplication::Documents>        (8,  0x2, "Documents"),
        get<&IAcadApplication::Visible>          (9,  0x3, "Visible"),
        put<&IAcadApplication::setVisible>       (10, 0x3, "Visible", {"Visible"}),
        method<&IAcadApplication::ZoomAll>       (11, 0x4, "ZoomAll"),
    }};
    return info;
}

const com::InterfaceInfo &IAcadDocuments::typeInfo()
{
    using com::get; using com::method;
    static const com::InterfaceInfo info{"IAcadDocuments", iid, {
        method<&IAcadDocuments::Open>            (7,  0x1, "Open", {"Name"}),
        get<&IAcadDocuments::Count>              (8,  0x2, "Count"),
    }};
    return info;
}

const com::InterfaceInfo &IAcadDocument::typeInfo()
{
    using com::get; using com::method;
    static const com::InterfaceInfo info{"IAcadDocument", iid, {
        method<&IAcadDocument::SetVariable>      (7,  0x1, "SetVariable", {"Name", "Value"}),
        method<&IAcadDocument::GetVariable>      (8,  0x2, "GetVariable", {"Name"}),
        get<&IAcadDocument::FullName>            (9,  0x3, "FullName"),
        get<&IAcadDocument::Blocks>              (10, 0x4, "Blocks"),
        get<&IAcadDocument::ModelSpace>          (11, 0x5, "ModelSpace"),
        method<&IAcadDocument::Close>            (12, 0x6, "Close"),
    }};
    return info;
}

const com::InterfaceInfo &IAcadBlocks::typeInfo()
{
    using com::method;
    static const com::InterfaceInfo info{"IAcadBlocks", iid, {
        method<&IAcadBlocks::Add>                (7,  0x1, "Add", {"InsertionPoint", "Name"}),
    }};
    return info;
}

const com::InterfaceInfo &IAcadModelSpace::typeInfo()
{
    using com::method;
    // The parameter names stand in the order of the C++ parameters, so a change to the signature
    // has to be made in both places.
    static const com::InterfaceInfo info{"IAcadModelSpace", iid, {
        method<&IAcadModelSpace::InsertBlock>    (7,  0x1, "InsertBlock",
                                                  {"InsertionPoint", "Name", "Xscale", "Yscale", "Zscale", "Rotation"}),
    }};
    return info;
}
// clang-format on

} // namespace acadrecorder

SKETRA_COM_SERVER(acadrecorder::typeLib)
