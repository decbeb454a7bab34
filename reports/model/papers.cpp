#include "reports/model/papers.h"

#include <QMetaEnum>

#include <array>

namespace zv::reports {

namespace {

constexpr double inch = 25.4;

static_assert(TQuickRep::A4 == 9 && TQuickRep::Custom == 69, "paper numbers as design files hold them");

// Sizes by paper number; inch sizes are converted exactly.
constexpr std::array<PaperMm, 70> sizes{{
    {0, 0},                       // Default: the page's own size
    {8.5 * inch, 11 * inch},      // Letter
    {8.5 * inch, 11 * inch},      // LetterSmall
    {11 * inch, 17 * inch},       // Tabloid
    {17 * inch, 11 * inch},       // Ledger
    {8.5 * inch, 14 * inch},      // Legal
    {5.5 * inch, 8.5 * inch},     // Statement
    {7.25 * inch, 10.5 * inch},   // Executive
    {297, 420},                   // A3
    {210, 297},                   // A4
    {210, 297},                   // A4Small
    {148, 210},                   // A5
    {257, 364},                   // B4 (JIS)
    {182, 257},                   // B5 (JIS)
    {8.5 * inch, 13 * inch},      // Folio
    {215, 275},                   // Quarto
    {10 * inch, 14 * inch},       // 10x14
    {11 * inch, 17 * inch},       // 11x17
    {8.5 * inch, 11 * inch},      // Note
    {3.875 * inch, 8.875 * inch}, // Envelope #9
    {4.125 * inch, 9.5 * inch},   // Envelope #10
    {4.5 * inch, 10.375 * inch},  // Envelope #11
    {4.75 * inch, 11 * inch},     // Envelope #12
    {5 * inch, 11.5 * inch},      // Envelope #14
    {17 * inch, 22 * inch},       // C sheet
    {22 * inch, 34 * inch},       // D sheet
    {34 * inch, 44 * inch},       // E sheet
    {110, 220},                   // Envelope DL
    {162, 229},                   // Envelope C5
    {324, 458},                   // Envelope C3
    {229, 324},                   // Envelope C4
    {114, 162},                   // Envelope C6
    {114, 229},                   // Envelope C65
    {250, 353},                   // Envelope B4
    {176, 250},                   // Envelope B5
    {176, 125},                   // Envelope B6
    {110, 230},                   // Envelope Italy
    {3.875 * inch, 7.5 * inch},   // Envelope Monarch
    {3.625 * inch, 6.5 * inch},   // Envelope 6 3/4
    {14.875 * inch, 11 * inch},   // US standard fanfold
    {8.5 * inch, 12 * inch},      // German standard fanfold
    {8.5 * inch, 13 * inch},      // German legal fanfold
    {250, 353},                   // B4 (ISO)
    {100, 148},                   // Japanese postcard
    {9 * inch, 11 * inch},        // 9x11
    {10 * inch, 11 * inch},       // 10x11
    {15 * inch, 11 * inch},       // 15x11
    {220, 220},                   // Envelope invite
    {0, 0},                       // reserved
    {0, 0},                       // reserved
    {9.5 * inch, 12 * inch},      // Letter extra
    {9.5 * inch, 15 * inch},      // Legal extra
    {11.69 * inch, 18 * inch},    // Tabloid extra
    {9.27 * inch, 12.69 * inch},  // A4 extra
    {8.5 * inch, 11 * inch},      // Letter transverse
    {210, 297},                   // A4 transverse
    {9.5 * inch, 12 * inch},      // Letter extra transverse
    {227, 356},                   // Super A
    {305, 487},                   // Super B
    {8.5 * inch, 12.69 * inch},   // Letter plus
    {210, 330},                   // A4 plus
    {148, 210},                   // A5 transverse
    {182, 257},                   // B5 (JIS) transverse
    {322, 445},                   // A3 extra
    {174, 235},                   // A5 extra
    {201, 276},                   // B5 (ISO) extra
    {420, 594},                   // A2
    {297, 420},                   // A3 transverse
    {322, 445},                   // A3 extra transverse
    {0, 0},                       // Custom: the page's own size
}};

} // namespace

PaperMm paperSizeMm(TQuickRep::PaperKind paper)
{
    const int i = int(paper);
    return i >= 0 && i < int(sizes.size()) ? sizes[std::size_t(i)] : PaperMm{};
}

QStringList paperNames()
{
    const QMetaEnum e = QMetaEnum::fromType<TQuickRep::PaperKind>();
    QStringList names;
    for (int i = 0; i < e.keyCount(); ++i)
        names << QString::fromLatin1(e.key(i));
    return names;
}

} // namespace zv::reports
