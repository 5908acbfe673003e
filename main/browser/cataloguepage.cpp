#include "main/browser/cataloguepage.h"

#include "main/catalogue/catalogue.h"

namespace sketra {

namespace {

using catalogue::Column;

// The order in which the lists show the attributes.
constexpr std::array<Column, 11> listOrder{Column::F1, Column::F11, Column::F2, Column::F3, Column::F4, Column::F5,
                                           Column::F6, Column::F7,  Column::F8, Column::F9, Column::F10};

class LibraryCataloguePage final : public CataloguePage {
public:
    explicit LibraryCataloguePage(AppState &state) : m_catalogue(state.ConnectionString, &state.LastSql) {}

    std::optional<ListAttributes> attributes(const QString &path) override
    {
        const std::optional<catalogue::Record> record = m_catalogue.find(path);
        if (!record)
            return std::nullopt;
        ListAttributes out;
        for (size_t i = 0; i < listOrder.size(); ++i)
            out[i] = (*record)[listOrder[i]];
        return out;
    }

private:
    catalogue::Catalogue m_catalogue;
};

} // namespace

CatalogueOpener catalogueOpener(AppState &state)
{
    return [&state]() -> std::unique_ptr<CataloguePage> { return std::make_unique<LibraryCataloguePage>(state); };
}

} // namespace sketra
