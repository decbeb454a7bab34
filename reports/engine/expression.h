#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// Expressions of expression controls: numbers, 'texts', field names (looked up
// through a resolver), + - * / with parentheses, and the aggregates SUM, COUNT,
// MIN, MAX and AVERAGE over the rows fed since the last reset. A text that does
// not parse evaluates to itself, so a bad expression still prints something.
namespace zv::reports {

class Expression
{
public:
    using Resolver = std::function<QVariant(const QString& name)>;

    explicit Expression(const QString& text);
    ~Expression();

    bool valid() const;
    bool hasAggregates() const;
    // Adds the current row to the aggregates.
    void feed(const Resolver& resolve);
    void reset();
    QVariant evaluate(const Resolver& resolve) const;

    struct Node;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
};

} // namespace zv::reports
