// The client dataset: rows held in memory, fields by name, the edit cycle
// (insert/append/edit/post/cancel/delete), calculated fields, filters, sorting,
// locate and bookmarks, and a change log applied back to the database through
// its provider in one transaction.
#pragma once

#include <functional>
#include <memory>
#include <vector>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/Money.h"

class TClientDataSet;
class TDataSetProvider;

enum class TFieldType { ftUnknown, ftString, ftInteger, ftLargeint, ftFloat, ftBCD, ftDate, ftTime, ftDateTime, ftBoolean, ftMemo, ftBlob };
enum class TFieldKind { fkData, fkCalculated, fkInternalCalc };
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum class TUpdateKind { ukModify, ukInsert, ukDelete };
enum class TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// Where a field takes part in the statements the provider generates.
enum ProviderFlag : unsigned { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };

enum LocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };

using TBookmark = quint64;  // 0: none

struct TFieldDef {
    QString name;
    TFieldType type = TFieldType::ftString;
    int size = 0;         // characters of a string field
    int precision = 0;    // decimals of a decimal field
    TFieldKind kind = TFieldKind::fkData;
    bool required = false;
    QString displayLabel;
    QString displayFormat;  // mask for numbers and dates shown in grids
    unsigned providerFlags = pfInUpdate | pfInWhere;
    bool visible = true;
};

// One column of the dataset, read and written on the current row (or the edit buffer).
class TField {
public:
    const QString& FieldName() const { return def_.name; }
    TFieldType DataType() const { return def_.type; }
    TFieldKind FieldKind() const { return def_.kind; }
    int Size() const { return def_.size; }
    int Index() const { return index_; }
    bool Calculated() const { return def_.kind != TFieldKind::fkData; }
    const TFieldDef& Def() const { return def_; }
    TFieldDef& Def() { return def_; }
    QString DisplayLabel() const { return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel; }
    void SetDisplayLabel(const QString& s) { def_.displayLabel = s; }
    void SetDisplayFormat(const QString& s) { def_.displayFormat = s; }
    bool Visible() const { return def_.visible; }
    void SetVisible(bool v) { def_.visible = v; }
    bool Required() const { return def_.required; }
    void SetRequired(bool r) { def_.required = r; }
    unsigned ProviderFlags() const { return def_.providerFlags; }
    void SetProviderFlags(unsigned f) { def_.providerFlags = f; }

    QVariant Value() const;
    void SetValue(const QVariant& v);
    // The value as it was read from the database (before this row's edits).
    QVariant OldValue() const;
    bool IsNull() const;
    void Clear();

    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Money AsMoney() const;
    Money AsCurrency() const { return AsMoney(); }
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;

    void SetAsString(const QString& v);
    void SetAsInteger(int v) { SetValue(v); }
    void SetAsLargeInt(qint64 v) { SetValue(v); }
    void SetAsFloat(double v);
    void SetAsMoney(Money v);
    void SetAsCurrency(Money v) { SetAsMoney(v); }
    void SetAsDate(const QDate& v) { SetValue(v.isValid() ? QVariant(v) : QVariant()); }
    void SetAsDateTime(const QDateTime& v) { SetValue(v.isValid() ? QVariant(v) : QVariant()); }
    void SetAsBoolean(bool v) { SetValue(v); }

    // The text a grid shows: the display format applied (pt-BR).
    QString DisplayText() const;

    // Normalises a value to the field's type (what the dataset stores).
    QVariant Coerce(const QVariant& v) const;

private:
    friend class TClientDataSet;
    TField(TClientDataSet* ds, TFieldDef def, int index) : ds_(ds), def_(std::move(def)), index_(index) {}
    TClientDataSet* ds_;
    TFieldDef def_;
    int index_;
};

// A parameter of the command text: positional (?) in order, or named (:pa0).
struct TParam {
    QString name;
    QVariant value;
};

class TParams {
public:
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    TParam& operator[](int i) { return items_.at(size_t(i)); }
    const TParam& operator[](int i) const { return items_.at(size_t(i)); }
    // Appends a value (the next positional parameter).
    TParams& Add(const QVariant& value, const QString& name = QString());
    TParam& ParamByName(const QString& name);  // created when missing
    TParam* FindParam(const QString& name);
    const std::vector<TParam>& Items() const { return items_; }
private:
    std::vector<TParam> items_;
};

// Money values travel in QVariant as this type.
Q_DECLARE_METATYPE(Money)

class TClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit TClientDataSet(const QString& name = QString(), QObject* parent = nullptr);
    ~TClientDataSet() override;

    QString Name() const { return objectName(); }

    // ---- structure
    // Fields defined before opening stay (their types and calculated fields win);
    // data fields the query brings that are not defined are added.
    TField& AddField(const TFieldDef& def);
    TField& AddField(const QString& name, TFieldType type, int size = 0);
    TField& AddCalcField(const QString& name, TFieldType type, int size = 0);
    int FieldCount() const { return int(fields_.size()); }
    TField& Fields(int i) { return *fields_.at(size_t(i)); }
    TField& FieldByName(const QString& name);  // throws EKorva when missing
    TField* FindField(const QString& name);
    QStringList FieldNames() const;
    void ClearFields();

    // ---- provider and command
    void SetProvider(TDataSetProvider* provider) { provider_ = provider; }
    TDataSetProvider* Provider() const { return provider_; }
    QString CommandText() const { return commandText_; }
    void SetCommandText(const QString& sql) { commandText_ = sql; }
    TParams& Params() { return params_; }

    // ---- opening and closing
    void Open();               // through the provider; a dataset without provider: CreateDataSet
    void CreateDataSet();      // an empty in-memory dataset of the defined fields
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool a) { if (a) Open(); else Close(); }
    void Refresh();            // reopens with the same command and parameters, keeping the position
    // Loads rows directly (the provider uses this); each row holds the data fields in order.
    void LoadRows(const std::vector<TFieldDef>& dataFields, std::vector<QVariantList> rows);

    // ---- one pass
    // A long listing walked once from its first row to its last (a report of a year): Open
    // reads the first row only and each Next the following one in its place, so that the rows
    // are never all held. Whatever needs more than walking forward (going back, counting,
    // locating, sorting, filtering, editing, a grid) reads the whole result first, as a normal
    // open does, and goes on from the row it was on; First after the first row runs the command
    // again. Inside a running transaction, or filtered or sorted, the dataset opens as usual.
    void SetUmaPassada(bool on) { umaPassada_ = on; }
    // The provider's next open is a pass (set, no filter and no order of the dataset's own).
    bool AbreEmUmaPassada() const
    {
        return umaPassada_ && !abrindoCompleto_ && !filtered_ && sortFields_.empty() && modelosLigados_ == 0;
    }
    // A grid's model shows every row: while one is bound the dataset holds them all (a pass in
    // course is read whole at once, before the grid asks for a row, and later opens read every row).
    void LigaModelo()
    {
        ++modelosLigados_;
        if (Active()) garanteTodas();
    }
    void DesligaModelo() { if (modelosLigados_ > 0) --modelosLigados_; }
    // Starts a pass over the rows `proxima` gives one at a time, the data fields in order (false
    // at the end; it throws when reading fails); the provider calls this instead of LoadRows.
    void IniciaPassada(const std::vector<TFieldDef>& dataFields, std::function<bool(QVariantList&)> proxima);
    bool EmPassada() const { return emPassada_; }

    TDataSetState State() const { return state_; }

    // ---- navigation (over the visible rows: filtered and sorted)
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return view_.empty() && state_ != TDataSetState::dsInsert; }
    int RecordCount() const;
    int RecNo() const;  // 1-based, 0 when empty
    void SetRecNo(int recNo);

    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark b) const;
    void GotoBookmark(TBookmark b);  // throws when the row is gone

    // Moves to the first row whose fields (names separated by ';') hold the values.
    bool Locate(const QString& keyFields, const QVariantList& values, unsigned options = 0);
    bool Locate(const QString& keyField, const QVariant& value, unsigned options = 0)
    { return Locate(keyField, QVariantList{value}, options); }
    // Value of resultField on the first row that matches, without moving; null when none.
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);

    // ---- editing
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();  // posts a pending edit
    bool Modified() const { return modified_; }
    TUpdateStatus UpdateStatus() const;

    // ---- change log
    int ChangeCount() const;
    bool HasChanges() const { return ChangeCount() > 0; }
    // Sends the changes to the database through the provider, in one transaction.
    // Returns the number of errors (0: all applied and the log merged). On an error
    // nothing is written and the reconcile handler is told.
    int ApplyUpdates(int maxErrors = 0);
    // ApplyUpdates of what a user typed: the provider (where no update mode is set) compares
    // every column as this station read it, for that apply only.
    int ApplyUpdatesComoLido(int maxErrors = 0);
    void MergeChangeLog();
    void CancelUpdates();
    // The last apply found a row changed (or removed) at another station since it was read;
    // the provider marks it. RefreshChangedRecord reads that row again as it now is (its
    // change dropped; gone when the other station removed it) and clears the mark; the apply
    // does it itself, and a caller that puts its change log back after a wider rollback does
    // it again then.
    bool ChangedElsewhere() const { return changedElsewhere_ != 0; }
    // Set while a user's form applies what the user typed: the provider (where no update mode
    // is set) compares every column as this station read it.
    bool ComparaComoLido() const { return comparaComoLido_; }
    void SetChangedElsewhere(quint64 rowId) { changedElsewhere_ = rowId; }
    // True when the row is still there (and current).
    bool RefreshChangedRecord();
    // Reads the current row again as the database now holds it (after a save that wrote more
    // than the dataset knows of). True when it is still there.
    bool RefreshCurrentRecord();
    // The current row's columns `campos` as the database now holds them, taken as read and
    // shown: for columns a routine of the program stored itself while the row stays in browse
    // or edit (the other columns keep what was typed). True when the row was read.
    bool AceitaGravados(const QStringList& campos);
    bool LogChanges() const { return logChanges_; }
    void SetLogChanges(bool on) { logChanges_ = on; }

    // ---- sorting and filtering
    // Field names separated by ';', each optionally followed by " DESC" (or ":D").
    void SetIndexFieldNames(const QString& names);
    QString IndexFieldNames() const { return indexFieldNames_; }
    // A filter expression over field names ("ID_EMPRESA = 1 and NOME like 'A%'").
    // Also: Upper(expr), "x LIKE pattern ESCAPE 'c'" (the escape character makes the
    // next one literal) and '?' markers taking `values` in order, so that a text the
    // user typed is a value, never part of the expression. An invalid expression
    // raises and leaves the previous filter in place.
    void SetFilter(const QString& expression);
    void SetFilter(const QString& expression, const QVariantList& values);
    QString Filter() const { return filterText_; }
    void SetFiltered(bool on);
    bool Filtered() const { return filtered_; }
    std::function<bool(TClientDataSet&)> OnFilterRecord;

    // Controls (grids) follow the dataset; DisableControls defers their updates.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    // Copies the structure and rows of another dataset (as CloneCursor/Data copy).
    void CopyFrom(TClientDataSet& other);

    // ---- events (one handler of each kind per dataset)
    std::function<void(TClientDataSet&)> OnNewRecord;
    std::function<void(TClientDataSet&)> OnCalcFields;
    std::function<void(TClientDataSet&)> BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost,
        BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, AfterScroll, AfterOpen, BeforeClose, AfterClose;
    // A row failed while applying: the error text and the kind of change.
    std::function<void(TClientDataSet&, const QString& error, TUpdateKind, TReconcileAction&)> OnReconcileError;

    // ---- access for the provider and the grid model
    struct Row {
        QVariantList values;    // one per field (calculated fields too)
        QVariantList original;  // data fields as read
        TUpdateStatus status = TUpdateStatus::usUnmodified;
        quint64 id = 0;
    };
    struct FilterExpr;  // a parsed filter expression
    const std::vector<Row>& RowsForApply() const { return rows_; }
    const std::vector<Row>& DeletedRows() const { return deleted_; }

    // The change log as it stands (rows, deletions, current row). A caller that applies
    // several datasets in one wider transaction keeps it before applying, and puts it
    // back with RestoreChangeLog when that transaction is rolled back: the dataset then
    // holds its changes again, as if it had never been applied.
    struct ChangeLogState {
        std::vector<Row> rows, deleted;
        quint64 currentRowId = 0;
    };
    ChangeLogState SaveChangeLog();
    void RestoreChangeLog(const ChangeLogState& saved);
    // Value of field `f` on visible row `row` (the grid model's view).
    QVariant ValueAt(int row, int field) const;
    int CurrentViewRow() const { return cursor_; }

Q_SIGNALS:
    void structureChanged();  // opened, closed, fields changed
    void rowsChanged();       // rows added, removed, sorted or filtered
    void rowChanged(int viewRow);
    void fieldChanged(int fieldIndex);  // a field of the row being edited or inserted was set
    void currentChanged(int viewRow);
    void stateChanged();

private:
    friend class TField;
    QVariant fieldValue(int index) const;
    QVariant fieldOldValue(int index) const;
    void setFieldValue(int index, const QVariant& v);
    void rebuildView(quint64 keepRowId);
    void setCursor(int viewRow);
    void computeCalcFields(Row& row);
    bool rowMatchesFilter(const Row& row);
    int rowIndexById(quint64 id) const;
    Row* currentRow();
    const Row* currentRow() const;
    void requireActive() const;
    void requireBrowse();
    void beginEditOf(Row* row, TDataSetState newState);
    void notifyRows();
    void notifyRow(int viewRow);
    // The dataset's fields for the data fields a query brings (added where missing), by index.
    std::vector<int> mapeiaCampos(const std::vector<TFieldDef>& dataFields);
    // A row of the dataset from a row as read (emptied), its calculated fields computed.
    Row linhaLida(const std::vector<int>& map, QVariantList& src, bool hasCalc);
    bool temCalculados() const;
    // The current row moved: the controls follow it and AfterScroll runs.
    void avisaMovimento();
    // The pass's next row into `r`; false at its end.
    bool leDaPassada(Row& r);
    // Ends the pass: every row held, the current one kept.
    void garanteTodas();
    void garanteTodas() const { const_cast<TClientDataSet*>(this)->garanteTodas(); }
    // Runs the command of the last open again, in one pass or reading every row, the rows
    // numbered from the pass's first.
    void reabre(bool completo);

    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<Row> rows_;
    std::vector<Row> deleted_;
    std::vector<int> view_;      // indexes into rows_
    int cursor_ = -1;            // index into view_
    bool eof_ = true, bof_ = true;
    TDataSetState state_ = TDataSetState::dsInactive;
    Row editBuffer_;
    bool insertAppend_ = false;
    int insertAt_ = 0;           // view position of an Insert
    bool modified_ = false;
    bool logChanges_ = true;
    quint64 nextRowId_ = 1;
    QString commandText_;
    TParams params_;
    TDataSetProvider* provider_ = nullptr;
    QString indexFieldNames_;
    std::vector<std::pair<int, bool>> sortFields_;  // field index, descending
    QString filterText_;
    bool filtered_ = false;
    std::shared_ptr<FilterExpr> filterExpr_;
    int controlsDisabled_ = 0;
    bool pendingRowsNotify_ = false;
    bool inCalc_ = false;
    quint64 changedElsewhere_ = 0;  // id of the row another station changed, 0: none
    bool comparaComoLido_ = false;
    bool umaPassada_ = false;
    bool emPassada_ = false;        // the rows arrive one at a time: only the current one is held
    bool abrindoCompleto_ = false;  // the pass is being read whole
    int modelosLigados_ = 0;        // grids' models bound to the dataset
    std::function<bool(QVariantList&)> proximaDaPassada_;
    std::vector<int> mapaDaPassada_;
    bool calculadosNaPassada_ = false;
    quint64 primeiroDaPassada_ = 0;  // id of the pass's first row
    int lidasNaPassada_ = 0;         // rows read in the pass: the current one's number
    QString comandoAberto_;
    TParams parametrosAbertos_;
};
