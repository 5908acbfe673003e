// SPDX-License-Identifier: MIT
// IME: the type information, listing and switching keyboard layouts.

#include "ime.h"

#include "platform/com/binding.h"

namespace brantel {

const com::InterfaceInfo &_IME::typeInfo()
{
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_IME", _IME::iid, {
        //                           slot dispatch id  name               parameters
        method<&_IME::ListAll>        (7,  0x60030000, "ListAll"),
        method<&_IME::ChangeToEnglish>(8,  0x60030001, "ChangeToEnglish"),
        method<&_IME::ChangeTo>       (9,  0x60030002, "ChangeTo",        {"IMEName"}),
    }, {}};
    // clang-format on
    return info;
}

IME::IME() : IME([] { return std::shared_ptr<keyboard::Layouts>(keyboard::connect()); }) {}

IME::IME(Connect connect) : m_connect(std::move(connect)) {}

QString IME::nameOf(const keyboard::Layout &layout)
{
    // The desktop describes its English layouts as "English (US)",
    // "English (UK)" …; they all count as the plain keyboard.
    if (layout.description.isEmpty() || layout.description.startsWith(QLatin1String("English")))
        return QStringLiteral("English");
    return layout.description;
}

ComPtr<com::ICollection> IME::ListAll()
{
    m_layouts = m_connect();
    m_table.clear();
    QStringList names;
    if (m_layouts) {
        for (const keyboard::Layout &layout : m_layouts->list()) {
            if (m_table.size() == kMaxLayouts)
                break;
            m_table.push_back({layout.id, nameOf(layout)});
            names << m_table.back().name;
        }
    }
    return com::newCollection(names);
}

void IME::ChangeToEnglish()
{
    ChangeTo(QStringLiteral("English"));
}

void IME::ChangeTo(const QString &IMEName)
{
    try {
        ListAll();
        for (const Entry &e : m_table) {
            if (e.name == IMEName) {
                m_layouts->activate(e.id);
                return;
            }
        }
    } catch (const com::Error &) {
        // Going on past every error, as switching layouts always has.
    }
}

} // namespace brantel
