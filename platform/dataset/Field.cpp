/*
 * Thin accessors over one record. Field reads and writes the dataset's current record at a fixed
 * column index, while RecordView reads a column list and a value list that it holds by reference.
 * Both pass values to the fieldvalue conversions along with the field name, so a conversion error
 * names the field.
 */
#include "Field.h"

#include "ClientDataSet.h"
#include "DataSetError.h"
#include "FieldValue.h"

namespace leaf {

// Name and type are looked up in the dataset on each call, so they show its columns at that
// moment.
QString Field::name() const { return m_dataSet->columns().at(m_column).name; }
FieldType Field::type() const { return m_dataSet->columns().at(m_column).type; }
QVariant Field::value() const { return m_dataSet->fieldValue(m_column); }
bool Field::isNull() const { return leaf::isNull(value()); }
QString Field::asString() const { return fieldvalue::toText(value()); }
qint64 Field::asInteger() const { return fieldvalue::toInteger(value(), name()); }
double Field::asFloat() const { return fieldvalue::toFloat(value(), name()); }
Money Field::asMoney() const { return fieldvalue::toMoney(value(), name()); }
QDateTime Field::asDateTime() const { return fieldvalue::toDateTime(value(), name()); }
bool Field::asBool() const { return fieldvalue::toBool(value(), name()); }
void Field::setValue(const QVariant &value) { m_dataSet->setFieldValue(m_column, value); }

int RecordView::column(const QString &field) const
{
    // The match ignores case, and the first match wins when two column names differ only in case.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    throw DataSetError(QStringLiteral("Field \"%1\" not found").arg(field));
}

bool RecordView::isNull(const QString &field) const { return leaf::isNull(value(field)); }
QString RecordView::asString(const QString &field) const { return fieldvalue::toText(value(field)); }
qint64 RecordView::asInteger(const QString &field) const { return fieldvalue::toInteger(value(field), field); }
double RecordView::asFloat(const QString &field) const { return fieldvalue::toFloat(value(field), field); }
Money RecordView::asMoney(const QString &field) const { return fieldvalue::toMoney(value(field), field); }
QDateTime RecordView::asDateTime(const QString &field) const { return fieldvalue::toDateTime(value(field), field); }
bool RecordView::asBool(const QString &field) const { return fieldvalue::toBool(value(field), field); }

} // namespace leaf
