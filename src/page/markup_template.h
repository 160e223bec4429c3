#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <utility>

// Fills the {name} places of a markup template in one pass; inserted values are not scanned again,
// so question texts may hold braces. A {name} without a value stays as written.
using TemplateValue = std::pair<QStringView, QStringView>;
void AppendFilled(QString& out, QStringView tmpl, std::initializer_list<TemplateValue> values);
QString Filled(QStringView tmpl, std::initializer_list<TemplateValue> values);
