#pragma once

#include "dataset/ClientDataSet.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace leaf::basedata {

// The model of a master-data list window. It owns the datasets, all bound
// to the data module's connection:
//   cdsTable   the family's table on its own provider; the only dataset
//              whose changes reach the server (SaveRecords);
//   cdsView    the same rows with joined look-up columns for the grid and
//              the edit dialog (families without joins use cdsTable);
//   cdsCodes   the codes in use (dspCommon) for the uniqueness check;
//   cdsLookup  turns a name chosen in a list into its code;
// and the code list (codes and names) the uniqueness checks read.
//
// Every operation catches its own errors, shows its fixed message and
// reports failure.
class TMasterModel {
public:
    explicit TMasterModel(const QString &tableProvider);
    virtual ~TMasterModel();
    TMasterModel(const TMasterModel &) = delete;
    TMasterModel &operator=(const TMasterModel &) = delete;

    // The dataset the grid shows.
    virtual ClientDataSet &gridDataSet() { return cdsView; }

    virtual bool InitData() = 0;
    virtual bool DeleteRecord() = 0;
    virtual bool PostRecord() = 0;
    // Runs the family's query dialog and reloads the grid's rows.
    virtual bool QueryRecords(QWidget *parent) = 0;

    // Cancels a pending insert or edit of both datasets.
    virtual void CancelRecord();
    // 2: nothing to save; 1: saved; 0: the server refused rows (they stay
    // pending) or the save failed ("保存记录失败！").
    int SaveRecords();
    bool IsChanged();

    void AddToCodeList(const QString &code, const QString &name = {});
    void RemoveFromCodeList(const QString &code);
    const QStringList &codeList() const { return m_codes; }

    ClientDataSet cdsTable;
    ClientDataSet cdsView;
    ClientDataSet cdsCodes;
    ClientDataSet cdsLookup;

protected:
    // Runs `work`; an error shows `failure` with ShowMyError and gives false.
    static bool attempt(const QString &failure, const std::function<bool()> &work);
    // Reads the first column of cdsCodes into the code list.
    void loadCodeList();
    // Whether `candidate` is in the code list, exactly; on a match shows
    // "代码<candidate>已存在！".
    bool codeIsFree(const QString &candidate) const;

    QStringList m_codes;
    QStringList m_names;
};

} // namespace leaf::basedata
