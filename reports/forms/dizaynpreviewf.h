#pragma once

#include "reports/engine/pages.h"

#include <QPrintPreviewDialog>

class QPrinter;

// The preview window of a report run: it shows the pages the run prepared,
// fitted to the window's width, with the print preview's buttons (zoom,
// paging, printing on the run's printer). Maximised, modal.
namespace zv::reports {

class TDizaynPreviewF : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    TDizaynPreviewF(const Pages& pages, QPrinter& printer, QWidget* parent = nullptr);
    ~TDizaynPreviewF() override;

    // The pages the window shows.
    const Pages& preparedPages() const { return m_pages; }

private:
    Pages m_pages;
};

} // namespace zv::reports
