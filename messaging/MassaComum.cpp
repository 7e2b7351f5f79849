/*
 * Builds the shared parts of the mass-sending dialogs: client filters, a list of recipients with a
 * tick on each row, its grid, the button row and the export. The filter panel turns its widgets
 * into a TFiltrosMassaCliente, from which FragmentoFiltrosMassaCliente makes the SQL conditions.
 * The rows a query returns then go through PreencheLista, which adds one list row per accepted
 * contact value and drops repeats by a normalised key. A row's state lives in its Marcar field,
 * "S" or not; the grid toggles it by click and the xCheck column displays it. The list must come
 * from CriaListaMassa, because the other functions rely on its field names.
 */
#include "messaging/MassaComum.h"
#include "data/uDMClient.h"
#include "data/uDMCRM_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaVendedor.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/GridExport.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>

// Starts with the company condition, which is present whatever the filters say, and adds one
// condition per filter in use. Values travel as parameters; just the column names, literals from
// this function, are pasted into the text. With idCliente 12 and the rest unset the result is "
// and ID_Empresa = ? and ID = ?". It begins with " and", so the caller's SQL needs a where
// condition before it.
SqlFragment FragmentoFiltrosMassaCliente(const TFiltrosMassaCliente& f, int idEmpresa)
{
    SqlFragment s(QStringLiteral(" and ID_Empresa = ?"), {idEmpresa});
    auto id = [&](const char* coluna, int valor) {
        // A negative id means no filter, while 0 is a real value and does restrict the query.
        if (valor >= 0) s.append(SqlFragment(QStringLiteral(" and %1 = ?").arg(QLatin1String(coluna)), {valor}));
    };
    id("ID", f.idCliente);
    id("ID_VENDEDOR", f.idVendedor);
    // ativo and sexo are combo positions and not ids: 0 is "Nenhum" and adds nothing, 1 and 2
    // follow the item order given to CriaCombo in the panel's constructor. Reordering those items
    // would swap the conditions here.
    if (f.ativo == 1) s.append(SqlFragment(" and ATIVO = 'S' "));
    if (f.ativo == 2) s.append(SqlFragment(" and ATIVO = 'N' "));
    id("ID_MUNICIPIO", f.idMunicipio);
    id("ID_CLIENTETIPO", f.idClienteTipo);
    id("ID_GRAU_ESCOLAR", f.idGrauEscolar);
    id("ID_FORMACAO", f.idFormacao);
    id("ID_OCUPACAO", f.idOcupacao);
    if (f.sexo == 1) s.append(SqlFragment(QStringLiteral(" and SEXO = ?"), {QStringLiteral("Masculino")}));
    if (f.sexo == 2) s.append(SqlFragment(QStringLiteral(" and SEXO = ?"), {QStringLiteral("Feminino")}));
    return s;
}

namespace massa {

const QString kTodos = QStringLiteral("____________________________");

// Position 0 is "Nenhum" and an empty combo reports -1; both give -1, the value the SQL builder
// skips.
int IdDoCombo(const QComboBox* c) { return c->currentIndex() > 0 ? c->currentData().toInt() : -1; }

// The "*" shown for "all" does not parse as a number, so it becomes -1 and the filter drops out.
// Empty text ends the same way.
int IdDoCodigo(const QLineEdit* e)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? v : -1;
}

// "Nenhum" is always put first, so the caller's items start at position 1. The combo has no parent
// here; the layout it is added to gives it one.
QComboBox* CriaCombo(std::initializer_list<const char*> itens)
{
    auto* c = new QComboBox;
    c->addItem(QStringLiteral("Nenhum"));
    for (const char* i : itens) c->addItem(QString::fromUtf8(i));
    return c;
}

// Rebuilds the combo from a lookup dataset, keeping each row's ID as item data for IdDoCombo to
// read. A null dataset leaves "Nenhum" alone. The dataset stays open and unfiltered afterwards, so
// a filter set on it elsewhere is lost.
void PreencheCombo(QComboBox* c, TClientDataSet* ds, const std::function<QString(TClientDataSet&)>& texto)
{
    c->clear();
    c->addItem(QStringLiteral("Nenhum"));
    if (!ds) return;
    // The error is shown and stops here, so one lookup that fails does not prevent the caller from
    // filling the next combos. Rows added before the failure remain.
    try {
        ds->Close();
        ds->SetFiltered(false);
        ds->Open();
        for (ds->First(); !ds->Eof(); ds->Next()) c->addItem(texto(*ds), ds->FieldByName(QStringLiteral("ID")).AsInteger());
    } catch (const EKorva& e) {
        ShowMessage(e.message());
    }
    c->setCurrentIndex(0);
}

QString Descricao(TClientDataSet& d) { return d.FieldByName(QStringLiteral("DESCRICAO")).AsString(); }

QString MunicipioUF(TClientDataSet& d)
{
    return d.FieldByName(QStringLiteral("NOMEACENTUADO")).AsString() + QLatin1Char('-') + d.FieldByName(QStringLiteral("UF")).AsString();
}

// Can be const because it changes the widgets pointed to, not the pointers held in the struct.
void TFiltroCodigo::Define(int id, const QString& nome) const
{
    edt->setText(QString::number(id));
    lb->setText(nome);
}

// Makes the code box, search button, name label and "all" link in one panel. The box is read-only,
// so its text comes from Define or from the reset to "*". The search button is left for the caller
// to connect.
TFiltroCodigo CriaFiltroCodigo(QWidget* dono)
{
    TFiltroCodigo f;
    f.painel = new QWidget;
    auto* l = new QHBoxLayout(f.painel);
    l->setContentsMargins(0, 0, 0, 0);
    f.edt = new QLineEdit(QStringLiteral("*"), f.painel);
    f.edt->setReadOnly(true);
    f.edt->setMaximumWidth(70);
    f.sb = new QPushButton(QStringLiteral("..."), f.painel);
    f.sb->setMaximumWidth(28);
    f.lb = new QLabel(kTodos, f.painel);
    // A long name is cut rather than widening the filters past the screen.
    f.lb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    f.lb->setMinimumWidth(90);
    f.lk = new QPushButton(QStringLiteral("( * ) Para Todos"), f.painel);
    f.lk->setFlat(true);
    // Inside a QDialog push buttons are auto-default, and Enter could press one of them by
    // accident.
    for (QPushButton* b : {f.sb, f.lk}) b->setAutoDefault(false);
    l->addWidget(f.edt);
    l->addWidget(f.sb);
    l->addWidget(f.lb, 1);
    l->addWidget(f.lk);
    // The struct is returned by value, so the lambda holds the widget pointers themselves and not
    // a reference to the local f.
    QLineEdit* ee = f.edt;
    QLabel* ll = f.lb;
    QObject::connect(f.lk, &QPushButton::clicked, dono, [ee, ll] {
        ee->setText(QStringLiteral("*"));
        ll->setText(kTodos);
    });
    return f;
}

// Fields have to be declared before CreateDataSet, which is why maisCampos, the caller's chance to
// add its own, runs ahead of it. Marcar stores the state and is hidden; xCheck is calculated from
// it for display. The dataset belongs to dono.
TClientDataSet* CriaListaMassa(QObject* dono, const QString& nome, const QString& campo, int tamanho, const QString& rotulo,
                               const std::function<void(TClientDataSet&)>& maisCampos)
{
    auto* l = new TClientDataSet(nome, dono);
    l->AddField(QStringLiteral("ID"), TFieldType::ftInteger).SetRequired(true);
    l->AddField(campo, TFieldType::ftString, tamanho).SetDisplayLabel(rotulo);
    l->AddField(QStringLiteral("Nome"), TFieldType::ftString, 80);
    l->AddField(QStringLiteral("Marcar"), TFieldType::ftString, 5).SetVisible(false);
    l->AddCalcField(QStringLiteral("xCheck"), TFieldType::ftString, 5).SetDisplayLabel(QStringLiteral("Marcar"));
    if (maisCampos) maisCampos(*l);
    // Anything other than "S", an empty field included, is drawn as unticked.
    l->OnCalcFields = [](TClientDataSet& d) {
        d.FieldByName(QStringLiteral("xCheck"))
            .SetAsString(d.FieldByName(QStringLiteral("Marcar")).AsString().trimmed() == QLatin1String("S") ? QStringLiteral("[X]")
                                                                                                             : QStringLiteral("[  ]"));
    };
    l->CreateDataSet();
    return l;
}

// Creating the dataset again after closing it leaves it with no rows, on the fields it already
// has.
void EsvaziaLista(TClientDataSet& lista)
{
    lista.Close();
    lista.CreateDataSet();
}

// View rows count from 0 and record numbers from 1, so row 0 is record 1. This holds as long as
// the model shows the records in dataset order. An unset mark counts as unticked and turns into
// "S".
void AlternaMarca(TClientDataSet& lista, int linha)
{
    if (linha < 0 || lista.IsEmpty()) return;
    lista.SetRecNo(linha + 1);
    lista.Edit();
    TField& m = lista.FieldByName(QStringLiteral("Marcar"));
    m.SetAsString(m.AsString().trimmed() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
    lista.Post();
}

// Editing is off, so a click on any cell of a row toggles its mark through AlternaMarca. The click
// handler keeps the raw lista pointer, so the list has to live as long as the grid.
QTableView* CriaGrade(QWidget* pai, TDataSetTableModel* modelo, TClientDataSet* lista)
{
    auto* g = new QTableView(pai);
    g->setModel(modelo);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The numbers and names are read whole once a selection fills the list.
    QObject::connect(modelo, &QAbstractItemModel::modelReset, g, [g] { g->resizeColumnsToContents(); });
    QObject::connect(modelo, &QAbstractItemModel::rowsInserted, g, [g] { g->resizeColumnsToContents(); });
    QObject::connect(g, &QTableView::clicked, pai, [lista](const QModelIndex& i) {
        if (i.isValid()) RunHandler([lista, i] { AlternaMarca(*lista, i.row()); });
    });
    return g;
}

// Export, send and close are wired here; selecionar is returned unconnected for the caller. The
// layout has no parent either and must be placed in the caller's own layout.
TBotoesMassa CriaBotoes(QDialog* form, QWidget* pai, const QString& rotuloSelecionar, const std::function<void(int)>& exportar,
                        const std::function<void()>& enviar)
{
    TBotoesMassa b;
    b.layout = new QHBoxLayout;
    b.selecionar = new QPushButton(rotuloSelecionar, pai);
    b.exportar = new QPushButton(QStringLiteral("&Exportação"), pai);
    b.enviar = new QPushButton(QStringLiteral("&Enviar em massa"), pai);
    b.fechar = new QPushButton(QStringLiteral("&Fechar"), pai);
    for (QPushButton* p : {b.selecionar, b.exportar, b.enviar, b.fechar}) {
        p->setAutoDefault(false);
        b.layout->addWidget(p);
    }
    QObject::connect(b.fechar, &QPushButton::clicked, form, &QDialog::reject);
    auto* menu = new QMenu(b.exportar);
    // The position in this array is the number exportar receives, from 0 for Word to 4 for HTML.
    // ExportaGrade casts such a number to TTipoExportacao, so the order must match that enum.
    const char* const itens[] = {"Para Word", "Para Excel", "Para XML", "Para CSV", "Para HTML"};
    for (int k = 0; k < 5; ++k)
        QObject::connect(menu->addAction(QString::fromLatin1(itens[k])), &QAction::triggered, form,
                         [exportar, k] { RunHandler([exportar, k] { exportar(k); }); });
    b.exportar->setMenu(menu);
    QObject::connect(b.enviar, &QPushButton::clicked, form, [enviar] { RunHandler(enviar); });
    return b;
}

// A cancelled file dialog gives an empty name and ends the export before the progress notice
// opens. After that, both success and an EKorva failure close the notice, by the same title,
// before their message appears.
void ExportaGrade(QTableView* grade, int tipo)
{
    const auto kind = static_cast<TTipoExportacao>(tipo);
    QString nome = Dialogs().SaveFileName(QStringLiteral("Exportação"), QString(), FiltroExportacao(kind));
    if (nome.isEmpty()) return;
    nome = ArquivoExportacao(nome, kind);
    const QString titulo = QStringLiteral("Aguarde... Gerando arquivo de Exportação - Office.");
    Dialogs().ProgressShown(titulo, QStringLiteral("executando..."));
    try {
        ExportaTabela(TabelaDaGrade(grade), kind, nome);
        Dialogs().ProgressClosed(titulo);
        Dialogs().MessagePanel(QStringLiteral("Arquivo exportado com sucesso."), QStringLiteral("Informação do Sistema"), QString(), 0);
    } catch (const EKorva&) {
        Dialogs().ProgressClosed(titulo);
        Dialogs().MessagePanel(QStringLiteral("Ocorreu um erro na exportação dos dados."), QStringLiteral("Erro"), QString(), 0);
    }
}

// The coalesce keeps clients whose column is null: a bare null <> 'S' is unknown in SQL and would
// drop them. The column name is part of the text, since SQL cannot bind a name as a parameter.
SqlFragment SemRecusaDeEnvio(const char* coluna)
{
    return SqlFragment(QStringLiteral(" and coalesce(%1, 'N') <> 'S'").arg(QLatin1String(coluna)));
}

// Reduces a number to its digits without leading zeros, so different spellings compare equal:
// "(011) 5555-0100" becomes "01155550100" and then "1155550100". Text with no digits, or just
// zeros, gives an empty key.
QString ChaveCelular(const QString& celular)
{
    QString d;
    for (const QChar c : celular)
        if (c.isDigit()) d += c;
    while (d.startsWith(QLatin1Char('0'))) d.remove(0, 1);
    return d;
}

QString ChaveEmail(const QString& email) { return email.trimmed().toLower(); }

// chave must already have gone through chaveDe, because only the list's side is normalised here.
// The scan moves the list's cursor, so the current record is noted first and restored at the end.
bool JaNaLista(TClientDataSet& lista, const QString& campoLista, const QString& chave,
               const std::function<QString(const QString&)>& chaveDe)
{
    if (lista.IsEmpty()) return false;
    const int linha = lista.RecNo();
    bool achou = false;
    for (lista.First(); !lista.Eof() && !achou; lista.Next())
        achou = chaveDe(lista.FieldByName(campoLista).AsString()) == chave;
    if (linha > 0) lista.SetRecNo(linha);
    return achou;
}

// Adds to what the list already holds and returns the new total. Each source row can yield several
// entries, one per field switched on in campos: a client with two different accepted numbers gets
// two rows, with the same number twice just one.
int PreencheLista(TClientDataSet& lista, TClientDataSet& linhas, const QString& campoNome, const QString& campoLista,
                  const std::vector<std::pair<bool, QString>>& campos, const std::function<bool(const QString&)>& aceita,
                  const std::function<QString(const QString&)>& chaveDe, const QString& campoIdLista,
                  const std::function<void(int)>& progresso)
{
    // Numbering continues from the present count: with 3 rows listed, the next ID is 4.
    int n = lista.RecordCount();
    QSet<QString> listados;
    // Loading the existing keys into a set once avoids scanning the whole list for each candidate,
    // as JaNaLista would.
    for (lista.First(); !lista.Eof(); lista.Next()) listados.insert(chaveDe(lista.FieldByName(campoLista).AsString()));
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        const QString nome = linhas.FieldByName(campoNome).AsString();
        for (const auto& [usar, campo] : campos) {
            if (!usar) continue;
            const QString valor = linhas.FieldByName(campo).AsString();
            if (!aceita(valor)) continue;
            const QString chave = chaveDe(valor);
            if (listados.contains(chave)) continue;
            listados.insert(chave);
            lista.Append();
            lista.FieldByName(QStringLiteral("ID")).SetValue(++n);
            // The value is stored as the client record has it; the key serves for comparison
            // alone.
            lista.FieldByName(campoLista).SetAsString(valor);
            // 80 is the size CriaListaMassa gives the Nome field, so the two must change together.
            lista.FieldByName(QStringLiteral("Nome")).SetAsString(nome.left(80));
            lista.FieldByName(QStringLiteral("Marcar")).SetAsString(QStringLiteral("S"));
            if (!campoIdLista.isEmpty()) lista.FieldByName(campoIdLista).SetValue(linhas.FieldByName(QStringLiteral("id")).AsInteger());
            lista.Post();
        }
        // Reported once per source row, even when it added nothing, and with the list total rather
        // than the number of rows read.
        if (progresso) progresso(n);
    }
    return n;
}

}  // namespace massa

using namespace massa;

// Creates the nine filters and lays them out three to a line. The lookup combos hold just "Nenhum"
// until Recarrega fills them.
TPainelFiltrosClienteMassa::TPainelFiltrosClienteMassa(QWidget* parent) : QWidget(parent)
{
    auto* gf = new QGridLayout(this);
    gf->setContentsMargins(0, 0, 0, 0);
    cliente = CriaFiltroCodigo(this);
    vendedor = CriaFiltroCodigo(this);
    connect(cliente.sb, &QPushButton::clicked, this, [this] { RunHandler([this] { EscolherCliente(); }); });
    connect(vendedor.sb, &QPushButton::clicked, this, [this] { RunHandler([this] { EscolherVendedor(); }); });
    cboAtivo = CriaCombo({"Ativo", "Inativo"});
    cboMunicipio = CriaCombo();
    cboClienteTipo = CriaCombo();
    cboGrauEscolar = CriaCombo();
    cboFormacao = CriaCombo();
    cboOcupacao = CriaCombo();
    cboSexo = CriaCombo({"Masculino", "Feminino"});
    const std::pair<const char*, QWidget*> filtros[] = {
        {"Código do Cliente", cliente.painel}, {"Código Vendedor(a)", vendedor.painel}, {"Filtro por Cliente Ativo", cboAtivo},
        {"Filtro por Municipios", cboMunicipio}, {"Filtro por Tipo de Cliente:", cboClienteTipo},
        {"Filtro por Grau Escolar :", cboGrauEscolar}, {"Filtro por Formação :", cboFormacao},
        {"Filtro por Ocupação :", cboOcupacao}, {"Filtro por Sexo :", cboSexo}};
    int k = 0;
    for (const auto& [rotulo, w] : filtros) {
        // Each line of filters takes two grid rows, label above widget. For k = 4, the label lands
        // in row 2, column 1 and its widget in row 3, column 1.
        gf->addWidget(new QLabel(QString::fromUtf8(rotulo)), (k / 3) * 2, k % 3);
        gf->addWidget(w, (k / 3) * 2 + 1, k % 3);
        ++k;
    }
}

// Lookup combos hand over the ID of the chosen row, while cboAtivo and cboSexo hand over their
// position. An untouched panel gives -1 or 0 throughout, which leaves just the company condition
// in the SQL.
TFiltrosMassaCliente TPainelFiltrosClienteMassa::Filtros() const
{
    TFiltrosMassaCliente f;
    f.idCliente = IdDoCodigo(cliente.edt);
    f.idVendedor = IdDoCodigo(vendedor.edt);
    f.ativo = cboAtivo->currentIndex();
    f.idMunicipio = IdDoCombo(cboMunicipio);
    f.idClienteTipo = IdDoCombo(cboClienteTipo);
    f.idGrauEscolar = IdDoCombo(cboGrauEscolar);
    f.idFormacao = IdDoCombo(cboFormacao);
    f.idOcupacao = IdDoCombo(cboOcupacao);
    f.sexo = cboSexo->currentIndex();
    return f;
}

// Reads the lookups afresh and puts the combos it refills back on "Nenhum"; the client and seller
// codes keep their values. If a data module is absent, its combos stay as they were.
void TPainelFiltrosClienteMassa::Recarrega()
{
    if (DMClient) {
        DMClient->garanteMunicipioTransportadora();
        PreencheCombo(cboMunicipio, DMClient->DataSet(QStringLiteral("cdsMunicipio")), MunicipioUF);
        PreencheCombo(cboClienteTipo, DMClient->DataSet(QStringLiteral("cdsClienteTipo")), Descricao);
    }
    if (TDMCRM_Client* crm = CRMClient()) {
        PreencheCombo(cboGrauEscolar, crm->cdsCRM_Grau_Escolar, Descricao);
        PreencheCombo(cboFormacao, crm->cdsCRM_Formacao, Descricao);
        PreencheCombo(cboOcupacao, crm->cdsCRM_Ocupacao, Descricao);
        // No combo of this panel uses this dataset; it is just reopened. It does not go through
        // PreencheCombo, so an error here reaches the caller.
        crm->cdsCRM_Canal_Contato->Close();
        crm->cdsCRM_Canal_Contato->Open();
    }
    cboAtivo->setCurrentIndex(0);
    cboSexo->setCurrentIndex(0);
}

// Cancelling the search leaves the current filter alone. The optional AoEscolherCliente hook runs
// after Define, so it already finds the new code in the panel.
void TPainelFiltrosClienteMassa::EscolherCliente()
{
    if (auto c = EscolheCliente(this)) {
        const int id = (*c)[QStringLiteral("ID")].toInt();
        cliente.Define(id, (*c)[QStringLiteral("NOME")].toString());
        if (AoEscolherCliente) AoEscolherCliente(id);
    }
}

// Asks the search dialog for just the two fields Define needs; with no choice made, the filter is
// unchanged.
void TPainelFiltrosClienteMassa::EscolherVendedor()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")}))
        vendedor.Define((*v)[QStringLiteral("ID")].toInt(), (*v)[QStringLiteral("NOME")].toString());
}
