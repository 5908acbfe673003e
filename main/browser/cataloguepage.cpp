// SPDX-License-Identifier: MIT
#include "main/browser/cataloguepage.h"

#include "main/app/attributes.h"
#include "main/catalogue/catalogue.h"

#include <QHash>

namespace sketra {

namespace {

// Answers from the prefetched records where it can and asks the catalogue itself for any other
// path. It keeps a pointer into the AppState, which must outlive the page.
class LibraryCataloguePage final : public CataloguePage {
public:
    explicit LibraryCataloguePage(AppState &state) : m_catalogue(state.ConnectionString, &state.LastSql) {}

    std::optional<ListAttributes> attributes(const QString &path) override
    {
        const auto known = m_prefetched.constFind(path);
        // A prefetched entry may be nullopt, which means the catalogue was already asked and has
        // no record; such a path is not looked up again.
        const std::optional<catalogue::Record> record =
            known != m_prefetched.cend() ? *known : m_catalogue.find(path);
        if (!record)
            return std::nullopt;
        ListAttributes out;
        // Value i comes from the column of AttributeListOrder[i], so the result follows the list's
        // order, not the record's.
        for (size_t i = 0; i < AttributeListOrder.size(); ++i)
            out[i] = (*record)[catalogue::attributeColumn(AttributeListOrder[i])];
        return out;
    }

    // One read for the whole page instead of a lock and a read per file.
    void prefetch(const QStringList &paths) override
    {
        const std::vector<std::optional<catalogue::Record>> records = m_catalogue.findAll(paths);
        // Records pair with paths by position. A path beyond the shorter list stays out of the
        // hash, and attributes() then looks it up singly.
        for (qsizetype i = 0; i < paths.size() && size_t(i) < records.size(); ++i)
            m_prefetched.insert(paths[i], records[size_t(i)]);
    }

private:
    catalogue::Catalogue m_catalogue;
    QHash<QString, std::optional<catalogue::Record>> m_prefetched;
};

} // namespace

CatalogueOpener catalogueOpener(AppState &state)
{
    return [&state]() -> std::unique_ptr<CataloguePage> { return std::make_unique<LibraryCataloguePage>(state); };
}

} // namespace sketra
