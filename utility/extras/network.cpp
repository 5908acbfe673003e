// SPDX-License-Identifier: MIT
// Network: the type information and the two lookups.

#include "network.h"

#include "addressbytes.h"

#include "platform/com/binding.h"

#include <cstring>
#include <memory>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace brantel {

const com::InterfaceInfo &_Network::typeInfo()
{
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_Network", _Network::iid, {
        //                                  slot dispatch id  name               parameters
        method<&_Network::ComputerName2IP>  (7,  0x60030003, "ComputerName2IP", {"ComputerName"}),
        method<&_Network::IP2ComputerName>  (8,  0x60030004, "IP2ComputerName", {"IP"}),
    }, {}};
    // clang-format on
    return info;
}

namespace {

// The longest host name handed back, in bytes.
constexpr int kMaxHostNameBytes = 50;

struct AddrInfoFree {
    void operator()(addrinfo *list) const { ::freeaddrinfo(list); }
};

} // namespace

QString Network::ComputerName2IP(const QString &ComputerName)
{
    const QByteArray name = ComputerName.toUtf8();
    if (name.isEmpty() || name.contains('\0'))
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        return {};
    const std::unique_ptr<addrinfo, AddrInfoFree> list(found);
    const auto *address = reinterpret_cast<const sockaddr_in *>(list->ai_addr);
    char dotted[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted))
        return {};
    return QString::fromLatin1(dotted);
}

QString Network::IP2ComputerName(const QString &IP)
{
    const std::optional<QByteArray> bytes = addressBytes(IP);
    // Only four bytes make an internet address; anything else finds no host.
    if (!bytes || bytes->size() != 4)
        return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    std::memcpy(&address.sin_addr, bytes->constData(), 4);
    char host[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr *>(&address), sizeof address, host, sizeof host, nullptr, 0,
                      NI_NAMEREQD) != 0)
        return {};
    // At most 50 bytes of the name, whole characters only.
    QString name = QString::fromUtf8(host);
    while (name.toUtf8().size() > kMaxHostNameBytes)
        name.chop(1);
    return name.trimmed();
}

} // namespace brantel
