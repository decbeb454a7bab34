#include "app/forms/programpictures.h"

#include "library/controls/imagelist.h"
#include "library/controls/kvformheader.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

// The pictures live in the program's resources (app/resources/pictures.qrc),
// which a static library must register itself.
static void registerPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace zv::forms {
namespace {

// Image numbers and their pictures. The menus, the shortcut bar and the
// main-menu page take the main menu's numbers; the grid and report menus,
// the account addresses and the window list have their own.
constexpr ResimNumarasi kResimler32[] = {
    {0, "edit-select-all"},             // select all rows
    {3, "contact-new"},                 // user record
    {12, "system-users"},               // user list
    {16, "system-lock-screen"},         // user rights
    {29, "go-jump"},                    // shortcuts
    {30, "system-shutdown"},            // close the program
    {34, "preferences-desktop"},        // the user's own settings
    {42, "applications-accessories"},   // edit the tools menu
    {50, "document-print"},             // print
    {55, "preferences-system-windows"}, // a window of the window list
    {80, "network-server"},             // database operations
    {107, "system-log-out"},            // log off, change the password
    {108, "network-workgroup"},         // working groups
    {110, "preferences-system"},        // settings
    {112, "go-home"},                   // the shortcut bar (start page)
    {141, "x-office-drawing"},          // design the report
    {154, "help-browser"},              // help
    {155, "internet-web-browser"},      // a web address
    {158, "document-save"},             // save the layout
    {159, "document-open"},             // load the saved layout
    {160, "view-refresh"},              // back to the layout as designed
    {161, "x-office-spreadsheet"},      // export to a spreadsheet
    {162, "text-html"},                 // export to HTML
    {164, "document-properties"},       // customise the columns
    {165, "view-fullscreen"},           // full screen
    {166, "document-print-preview"},    // preview
    {167, "mail-message-new"},          // send as e-mail
    {168, "preferences-system"},        // settings
    {169, "media-floppy"},              // backup
    {170, "edit-undo"},                 // restore
    {186, "system-software-update"},    // version check
    {202, "dialog-information"},        // about
    {245, "internet-web-browser"},      // a web address
    {299, "internet-mail"},             // contact
    {315, "go-bottom"},                 // hide to the notification area
    {318, "applications-office"},       // transaction menu
    {319, "document-new"},              // new transaction
    {320, "text-x-generic"},            // transaction list
    {321, "package-x-generic"},         // transaction types
    {322, "x-office-address-book"},     // accounts
    {328, "x-office-presentation"},     // transaction analysis
    {329, "utilities-system-monitor"},  // payment and collection analysis
    {331, "internet-news-reader"},      // news
};

constexpr ResimNumarasi kResimler16[] = {
    {16, "text-x-script"}, // the developer's SQL view
};

QString resimYolu(const char* ad, int boyut)
{
    const QString klasor = boyut == 32 ? QString() : QString::number(boyut) + QLatin1Char('/');
    return QStringLiteral(":/zelvanor/pictures/") + klasor + QString::fromLatin1(ad) + QStringLiteral(".png");
}

} // namespace

std::span<const ResimNumarasi> ResimNumaralari32()
{
    return kResimler32;
}

std::span<const ResimNumarasi> ResimNumaralari16()
{
    return kResimler16;
}

void ResimListesiDoldur(zv::ImageList& list)
{
    registerPictures();
    const int boyut = list.imageSize().width();
    const std::span<const ResimNumarasi> resimler = boyut == 16 ? ResimNumaralari16() : ResimNumaralari32();
    list.clear();
    if (resimler.empty())
        return;
    const int enBuyuk = std::ranges::max(resimler, {}, &ResimNumarasi::numara).numara;
    for (int i = 0; i <= enBuyuk; ++i)
        list.add(QPixmap());
    for (const ResimNumarasi& resim : resimler) {
        QPixmap picture(resimYolu(resim.ad, boyut));
        if (picture.size() != list.imageSize())
            picture = picture.scaled(list.imageSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        list.replace(resim.numara, picture);
    }
}

void MenuResmiKoy(QAction& oge, const zv::ImageList& resimler)
{
    const QVariant numara = oge.property(zv::TKVFormHeader::imageIndexProperty);
    if (numara.isValid() && numara.toInt() >= 0)
        oge.setIcon(QIcon(resimler.pixmap(numara.toInt())));
}

namespace {

QImage anaMenuResminiCiz()
{
    registerPictures();
    const QImage defter(QStringLiteral(":/zelvanor/pictures/256/x-office-spreadsheet.png"));
    if (defter.isNull())
        return {};
    // Faded, so that the numbered entries drawn over it stay easy to read.
    QImage resim(defter.size(), QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::transparent);
    QPainter boya(&resim);
    boya.setOpacity(0.22);
    boya.drawImage(0, 0, defter);
    return resim;
}

} // namespace

QImage AnaMenuArkaPlanResmi()
{
    // Drawn once: every menu page sets it when made.
    static const QImage resim = anaMenuResminiCiz();
    return resim;
}

} // namespace zv::forms
