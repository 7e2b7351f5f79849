// The pieces the mass e-mail and mass SMS forms share: the client filters and the where
// fragment they make, the code filters with their lookups, the selection list with its mark
// column, the button row of a tab with its export menu, and the export of a tab's grid.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "data/SqlFragment.h"

class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVariant;
class TClientDataSet;
class TDataSetTableModel;

// The client filters; -1 (or "*" on the code boxes) means no condition.
struct TFiltrosMassaCliente {
    int idCliente = -1, idVendedor = -1;
    int ativo = 0;  // 0 Nenhum, 1 Ativo, 2 Inativo
    int idMunicipio = -1, idClienteTipo = -1, idGrauEscolar = -1, idFormacao = -1, idOcupacao = -1;
    int sexo = 0;   // 0 Nenhum, 1 Masculino, 2 Feminino
};
// " and ID_Empresa = ?" and one bound condition per chosen filter, in the filters' order.
SqlFragment FragmentoFiltrosMassaCliente(const TFiltrosMassaCliente& f, int idEmpresa);

namespace massa {

extern const QString kTodos;  // the name label of a code filter set to "*"

// The id of a filter list's entry (-1 on "Nenhum") and of a code box (-1 on "*").
int IdDoCombo(const QComboBox* c);
int IdDoCodigo(const QLineEdit* e);

// A filter list holding "Nenhum" and then the given fixed entries.
QComboBox* CriaCombo(std::initializer_list<const char*> itens = {});
// The list rebuilt from the dataset (closed, unfiltered and reopened): "Nenhum" and one entry
// per row, the row's ID as its data.
void PreencheCombo(QComboBox* c, TClientDataSet* ds, const std::function<QString(TClientDataSet&)>& texto);
QString Descricao(TClientDataSet& d);
QString MunicipioUF(TClientDataSet& d);

// A code filter: the read-only code box ("*" = all), its search button, the name label and the
// "( * ) Para Todos" button that puts back "*".
struct TFiltroCodigo {
    QWidget* painel = nullptr;
    QLineEdit* edt = nullptr;
    QPushButton* sb = nullptr;
    QLabel* lb = nullptr;
    QPushButton* lk = nullptr;
    void Define(int id, const QString& nome) const;
};
TFiltroCodigo CriaFiltroCodigo(QWidget* dono);

// The selection list: ID, the address column (`campo`, `tamanho`, shown `rotulo`), Nome, the
// hidden Marcar and xCheck drawn as the mark, and the columns `maisCampos` adds.
TClientDataSet* CriaListaMassa(QObject* dono, const QString& nome, const QString& campo, int tamanho, const QString& rotulo,
                               const std::function<void(TClientDataSet&)>& maisCampos = {});
void EsvaziaLista(TClientDataSet& lista);
// Toggles Marcar of the row between "S" and "N".
void AlternaMarca(TClientDataSet& lista, int linha);
// The grid over the list; a click on a cell toggles the row's mark.
QTableView* CriaGrade(QWidget* pai, TDataSetTableModel* modelo, TClientDataSet* lista);

// The buttons of a tab: select, export (its menu of the five formats), send, close.
struct TBotoesMassa {
    QHBoxLayout* layout = nullptr;
    QPushButton *selecionar = nullptr, *exportar = nullptr, *enviar = nullptr, *fechar = nullptr;
};
TBotoesMassa CriaBotoes(QDialog* form, QWidget* pai, const QString& rotuloSelecionar, const std::function<void(int)>& exportar,
                        const std::function<void()>& enviar);

// Asks for the file (the format's filter, its extension appended) and writes the grid there,
// with the export messages. tipo: 0 Word, 1 Excel, 2 XML, 3 CSV, 4 HTML.
void ExportaGrade(QTableView* grade, int tipo);

// " and coalesce(<coluna>, 'N') <> 'S'": leaves out whoever asked for no mass message of that
// kind (NAO_ENVIA_SMS, NAO_ENVIA_EMAIL of clients and suppliers).
SqlFragment SemRecusaDeEnvio(const char* coluna);

// The key by which two addresses of a list are the same: a mobile number's digits without the
// leading zeros of the trunk prefix, or an e-mail address trimmed and in lower case.
QString ChaveCelular(const QString& celular);
QString ChaveEmail(const QString& email);
// Whether the list holds a row whose `campoLista` has the key `chave` under `chaveDe`.
bool JaNaLista(TClientDataSet& lista, const QString& campoLista, const QString& chave,
               const std::function<QString(const QString&)>& chaveDe);

// Appends to the list one row per address of the rows `linhas` holds: for each (use, field)
// pair in use, the field's text when `aceita` takes it; Nome from `campoNome`, Marcar "S", and
// `campoIdLista` (when given) the row's "id". An address whose key (`chaveDe`) the list holds
// already is not listed again: one number or address gets one message a run. `progresso` gets
// the count after each row. Returns the list's count.
int PreencheLista(TClientDataSet& lista, TClientDataSet& linhas, const QString& campoNome, const QString& campoLista,
                  const std::vector<std::pair<bool, QString>>& campos, const std::function<bool(const QString&)>& aceita,
                  const std::function<QString(const QString&)>& chaveDe, const QString& campoIdLista = QString(),
                  const std::function<void(int)>& progresso = {});

}  // namespace massa

// The client filters of a mass form's "Cliente" tab, in the layout both forms use.
class TPainelFiltrosClienteMassa : public QWidget {
    Q_OBJECT
public:
    explicit TPainelFiltrosClienteMassa(QWidget* parent = nullptr);

    massa::TFiltroCodigo cliente, vendedor;
    QComboBox* cboAtivo = nullptr;
    QComboBox* cboMunicipio = nullptr;
    QComboBox* cboClienteTipo = nullptr;
    QComboBox* cboGrauEscolar = nullptr;
    QComboBox* cboFormacao = nullptr;
    QComboBox* cboOcupacao = nullptr;
    QComboBox* cboSexo = nullptr;

    TFiltrosMassaCliente Filtros() const;
    // Every list rebuilt from its dataset and set to "Nenhum".
    void Recarrega();
    // Called with the client's ID after the client lookup was confirmed with a row.
    std::function<void(int)> AoEscolherCliente;

public Q_SLOTS:
    void EscolherCliente();
    void EscolherVendedor();
};
