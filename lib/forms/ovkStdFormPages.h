#pragma once

// The page numbers of a standard form's detail pages (0 to 9) and sets of them.

#include <bitset>
#include <initializer_list>

using TovkStdFormPage = int;

class TovkStdFormPages {
public:
    TovkStdFormPages() = default;
    TovkStdFormPages(std::initializer_list<TovkStdFormPage> APages)
    {
        for (const TovkStdFormPage page : APages)
            include(page);
    }

    // A number outside 0 to 9 is never in the set.
    bool contains(TovkStdFormPage APage) const { return isPage(APage) && m_pages.test(std::size_t(APage)); }
    bool isEmpty() const { return m_pages.none(); }
    void include(TovkStdFormPage APage)
    {
        if (isPage(APage))
            m_pages.set(std::size_t(APage));
    }
    bool operator==(const TovkStdFormPages &) const = default;

private:
    static bool isPage(TovkStdFormPage APage) { return APage >= 0 && APage <= 9; }

    std::bitset<10> m_pages;
};
