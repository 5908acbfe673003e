// SPDX-License-Identifier: MIT
#pragma once

#include "iime.h"

#include "platform/keyboard/layouts.h"

#include <functional>
#include <memory>

namespace brantel {

// Keyboard layouts by name. A layout for English is called "English"; any
// other (what the user switches to for another language or input) by its
// description.
class IME final : public com::Dispatch<_IME> {
public:
    static constexpr com::Guid clsid = com::guid("{38761cde-2947-4867-bcd3-c01ccd88ce09}");

    using Connect = std::function<std::shared_ptr<keyboard::Layouts>()>;

    // Connects to the display's keyboard at each call.
    IME();
    explicit IME(Connect connect);

    ComPtr<com::ICollection> ListAll() override;
    void ChangeToEnglish() override;
    void ChangeTo(const QString &IMEName) override;

    // The name a layout is listed under.
    static QString nameOf(const keyboard::Layout &layout);

private:
    // The table of the last ListAll: at most this many layouts.
    static constexpr size_t kMaxLayouts = 25;
    struct Entry {
        quint32 id;
        QString name;
    };

    Connect m_connect;
    std::shared_ptr<keyboard::Layouts> m_layouts; // of the last ListAll
    std::vector<Entry> m_table;
};

} // namespace brantel
