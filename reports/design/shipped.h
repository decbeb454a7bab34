#pragma once

#include "reports/model/component.h"

#include <QList>
#include <QString>

// The designs the program ships for its first start, built from code so that
// the files always come from our own writer.
namespace zv::reports {

struct ShippedDesign
{
    QString fileName;
    // Builds the design's stage components on stage.
    QList<ReportComponent*> (*build)(QObject* stage);
};

QList<ReportComponent*> islemMakbuzuDesign(QObject* stage);
QList<ReportComponent*> islemListesiDesign(QObject* stage);
QList<ReportComponent*> islemAnaliziDesign(QObject* stage);
QList<ReportComponent*> odmTahAnaliziDesign(QObject* stage);

QList<ShippedDesign> shippedDesigns();

} // namespace zv::reports
