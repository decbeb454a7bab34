#include "library/grid/tamekran.h"

#include "library/grid/kvrxdbgrid.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

namespace zv::grid {

void TamEkranGoster(zv::TKVRXDBGrid& grid)
{
    // A dialog answers Esc by closing, which is all the window needs of a button.
    QDialog form(grid.window(), Qt::Dialog | Qt::FramelessWindowHint);
    form.setObjectName(QStringLiteral("TamEkranF"));
    const QScreen* screen = grid.screen() ? grid.screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(800, 600);
    form.setGeometry(0, 0, size.width(), size.height());

    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* full = new zv::TKVRXDBGrid(&form);
    full->setObjectName(QStringLiteral("TamEkranGrid"));
    layout->addWidget(full);

    // The copy's columns are read-only, and the grid gets no in-cell editors.
    zv::grid::GridColumns columns = grid.columns();
    for (zv::grid::GridColumn& column : columns)
        column.readOnly = true;
    full->setDataSource(grid.dataSource());
    full->setColumns(columns);
    full->setOnGetCellParams(grid.onGetCellParams());
    full->setEditTriggers(QAbstractItemView::NoEditTriggers);
    full->horizontalHeader()->setSectionsClickable(true);
    full->setFocus();

    form.exec();
}

} // namespace zv::grid
