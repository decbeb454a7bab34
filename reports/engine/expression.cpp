#include "reports/engine/expression.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace zv::reports {

struct Expression::Node
{
    enum Kind { Number, Text, Name, Binary, Negate, Aggregate } kind = Number;
    double number = 0;
    QString text;
    QChar op;
    std::unique_ptr<Node> left, right;
    // Aggregate state.
    double sum = 0, min = 0, max = 0;
    int count = 0;

    QVariant eval(const Resolver& resolve) const
    {
        switch (kind) {
        case Number:
            return number;
        case Text:
            return text;
        case Name:
            return resolve(text);
        case Negate:
            return -left->eval(resolve).toDouble();
        case Aggregate:
            if (text == QLatin1String("COUNT"))
                return count;
            if (text == QLatin1String("SUM"))
                return sum;
            if (text == QLatin1String("MIN"))
                return min;
            if (text == QLatin1String("MAX"))
                return max;
            return count ? sum / count : 0.0;
        case Binary: {
            const QVariant a = left->eval(resolve);
            const QVariant b = right->eval(resolve);
            if (op == QLatin1Char('+')) {
                const bool textual = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString;
                if (textual)
                    return a.toString() + b.toString();
                return a.toDouble() + b.toDouble();
            }
            if (op == QLatin1Char('-'))
                return a.toDouble() - b.toDouble();
            if (op == QLatin1Char('*'))
                return a.toDouble() * b.toDouble();
            return b.toDouble() == 0 ? 0.0 : a.toDouble() / b.toDouble();
        }
        }
        return {};
    }

    void feed(const Resolver& resolve)
    {
        if (kind == Aggregate) {
            if (text != QLatin1String("COUNT")) {
                const double v = left ? left->eval(resolve).toDouble() : 0;
                min = count == 0 ? v : std::min(min, v);
                max = count == 0 ? v : std::max(max, v);
                sum += v;
            }
            ++count;
            return;
        }
        if (left)
            left->feed(resolve);
        if (right)
            right->feed(resolve);
    }

    void reset()
    {
        sum = min = max = 0;
        count = 0;
        if (left)
            left->reset();
        if (right)
            right->reset();
    }

    bool aggregates() const
    {
        return kind == Aggregate || (left && left->aggregates()) || (right && right->aggregates());
    }
};

namespace {

class Parser
{
public:
    explicit Parser(const QString& text)
        : m_text(text)
    {}

    std::unique_ptr<Expression::Node> parse()
    {
        auto node = sum();
        skip();
        if (!node || m_pos != m_text.size())
            return nullptr;
        return node;
    }

private:
    using NodePtr = std::unique_ptr<Expression::Node>;

    void skip()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool take(QChar c)
    {
        skip();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    NodePtr binary(QChar op, NodePtr a, NodePtr b)
    {
        if (!a || !b)
            return nullptr;
        auto n = std::make_unique<Expression::Node>();
        n->kind = Expression::Node::Binary;
        n->op = op;
        n->left = std::move(a);
        n->right = std::move(b);
        return n;
    }
    NodePtr sum()
    {
        NodePtr a = product();
        for (;;) {
            if (take(QLatin1Char('+')))
                a = binary(QLatin1Char('+'), std::move(a), product());
            else if (take(QLatin1Char('-')))
                a = binary(QLatin1Char('-'), std::move(a), product());
            else
                return a;
        }
    }
    NodePtr product()
    {
        NodePtr a = unary();
        for (;;) {
            if (take(QLatin1Char('*')))
                a = binary(QLatin1Char('*'), std::move(a), unary());
            else if (take(QLatin1Char('/')))
                a = binary(QLatin1Char('/'), std::move(a), unary());
            else
                return a;
        }
    }
    NodePtr unary()
    {
        if (take(QLatin1Char('-'))) {
            auto n = std::make_unique<Expression::Node>();
            n->kind = Expression::Node::Negate;
            n->left = unary();
            return n->left ? std::move(n) : nullptr;
        }
        return primary();
    }
    NodePtr primary()
    {
        skip();
        if (m_pos >= m_text.size())
            return nullptr;
        const QChar c = m_text[m_pos];
        if (take(QLatin1Char('('))) {
            NodePtr inner = sum();
            return take(QLatin1Char(')')) ? std::move(inner) : nullptr;
        }
        if (c == QLatin1Char('\''))
            return quoted();
        if (c.isDigit())
            return number();
        if (c.isLetter() || c == QLatin1Char('_'))
            return nameOrAggregate();
        return nullptr;
    }
    // A text in single quotes, a doubled quote standing for one.
    NodePtr quoted()
    {
        auto n = std::make_unique<Expression::Node>();
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                return nullptr;
            if (m_text[m_pos] == QLatin1Char('\'')) {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('\'')) {
                    n->text += QLatin1Char('\'');
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            n->text += m_text[m_pos++];
        }
        n->kind = Expression::Node::Text;
        return n;
    }
    NodePtr number()
    {
        auto n = std::make_unique<Expression::Node>();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
            ++m_pos;
        bool ok = false;
        n->number = m_text.mid(start, m_pos - start).toDouble(&ok);
        return ok ? std::move(n) : nullptr;
    }
    // A field or variable name ("TABLE.FIELD"), or an aggregate over an expression ("SUM(X)", "COUNT()").
    NodePtr nameOrAggregate()
    {
        auto n = std::make_unique<Expression::Node>();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()
               && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')
                   || m_text[m_pos] == QLatin1Char('.')))
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start);
        static const QStringList aggregates = {"SUM", "COUNT", "MIN", "MAX", "AVERAGE"};
        if (aggregates.contains(name.toUpper()) && take(QLatin1Char('('))) {
            n->kind = Expression::Node::Aggregate;
            n->text = name.toUpper();
            if (!take(QLatin1Char(')'))) {
                n->left = sum();
                if (!n->left || !take(QLatin1Char(')')))
                    return nullptr;
            }
            return n;
        }
        n->kind = Expression::Node::Name;
        n->text = name;
        return n;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

Expression::Expression(const QString& text)
    : m_text(text)
    , m_root(Parser(text).parse())
{}
Expression::~Expression() = default;

bool Expression::valid() const
{
    return m_root != nullptr;
}

bool Expression::hasAggregates() const
{
    return m_root && m_root->aggregates();
}

void Expression::feed(const Resolver& resolve)
{
    if (m_root)
        m_root->feed(resolve);
}

void Expression::reset()
{
    if (m_root)
        m_root->reset();
}

QVariant Expression::evaluate(const Resolver& resolve) const
{
    return m_root ? m_root->eval(resolve) : QVariant(m_text);
}

} // namespace zv::reports
