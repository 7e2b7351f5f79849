// The search-dialog base: lookups of clients, products, suppliers and others. The
// caller creates the dialog, shows it modally (dialog service), reads Confirmou
// and the current row of the dataset, and frees it.
//
// A derived dialog fills cbxCampos, sets its dataset with SetDsPrinc, overrides
// bbLocalizarClick and calls TfFormBaseConsulta::bbLocalizarClick() first (it
// validates and aborts when the field or the search type is missing), then runs
// its search through a query routine, building the condition with CondicaoPesquisa.
#pragma once

#include <QDialog>
#include <QString>

#include "data/SqlFragment.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetTableModel;

// Positions of the search types of the lookups.
enum TTipoConsultaPesquisa { tcIgual = 0, tcContenha = 1, tcInicie = 2 };

// The condition of a lookup search on a column, with the typed text as a bound
// value: " and UPPER(column) = ?" / " and UPPER(column) LIKE ? ESCAPE '\'" (the
// text contained / at the beginning); a '%' or '_' typed by the user is matched
// literally. For a numeric column (`numeric`), "igual" compares the number and
// the other types compare the column's text. An empty text with "que contenha" or
// "que inicie" gives no condition: every row. A text longer than any text column holds
// (kTamanhoMaximoPesquisa) finds nothing, without asking the database.
SqlFragment CondicaoPesquisa(const QString& column, int tipoConsulta, const QString& texto, bool numeric = false);

// The most characters a search box takes and a search looks for: the longest text a column of
// the database holds (a VARCHAR in UTF-8).
constexpr int kTamanhoMaximoPesquisa = 8191;
// How many characters a search box takes for a number column (the number's text).
constexpr int kTamanhoPesquisaNumero = 20;

class TfFormBaseConsulta : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction READ NameMenuAction WRITE SetNameMenuAction)
public:
    explicit TfFormBaseConsulta(QWidget* parent = nullptr);
    ~TfFormBaseConsulta() override;

    QComboBox* cbxCampos = nullptr;
    QLineEdit* edtPesquisa = nullptr;
    QComboBox* cboxTipoConsulta = nullptr;
    QPushButton* bbLocalizar = nullptr;
    QPushButton* bbSair = nullptr;
    QTableView* Grid = nullptr;

    int IDUsuario = 0;
    QString NomeUsuario;
    bool Confirmou = false;
    QString TNameMenuAction;
    QString NameMenuAction() const { return TNameMenuAction; }
    void SetNameMenuAction(const QString& s) { TNameMenuAction = s; }

    void SetDsPrinc(TClientDataSet* ds);
    // The search box takes no more than the column searched holds: the size of the field of
    // that name in the dataset (the column without its table alias), a number's text for a
    // number column, kTamanhoMaximoPesquisa when the dataset does not tell.
    void LimitaPesquisa(const QString& coluna, bool numerico = false);
    TClientDataSet* dsPrinc() const { return ds_; }
    void FecharFormulario();

public Q_SLOTS:
    virtual void FormShow();
    virtual void FormClose();
    virtual void bbLocalizarClick();
    virtual void bbSairClick();
    virtual void GridDblClick();
    virtual void GridTitleClick(int column);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void FormCreate();

private:
    TClientDataSet* ds_ = nullptr;
    TDataSetTableModel* model_ = nullptr;
};
