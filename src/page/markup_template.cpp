/*
 * Replaces each {name} in a template with its value in one left-to-right scan, copying the text
 * between places unchanged.
 */
#include "markup_template.h"

void AppendFilled(QString& out, QStringView tmpl, std::initializer_list<TemplateValue> values) {
    qsizetype done = 0;
    while (done < tmpl.size()) {
        const qsizetype open = tmpl.indexOf(u'{', done);
        const qsizetype close = open < 0 ? -1 : tmpl.indexOf(u'}', open);
        // A "{" with no later "}" ends the scan, and the rest is copied as is.
        if (close < 0)
            break;
        // For "a{x}b" with x → "1", the name is "x" and the result is "a1b".
        const QStringView name = tmpl.sliced(open + 1, close - open - 1);
        const auto* found = std::find_if(values.begin(), values.end(),
                                         [&](const TemplateValue& v) { return v.first == name; });
        out += tmpl.sliced(done, open - done);
        if (found != values.end())
            out += found->second;
        else
            out += tmpl.sliced(open, close - open + 1);
        // The scan goes on after the "}", so braces inside inserted values are never read as
        // places.
        done = close + 1;
    }
    out += tmpl.sliced(done);
}

QString Filled(QStringView tmpl, std::initializer_list<TemplateValue> values) {
    QString out;
    AppendFilled(out, tmpl, values);
    return out;
}
