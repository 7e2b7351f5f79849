/*
 * Backs the sale document forms with operations on a client dataset and with functions that build
 * their common controls. A document is given its opening values, has its totals rewritten, takes
 * its items one at a time and is deleted whole. Writing an item is a pair of calls inside the
 * caller's transaction: IniciaGravacaoItem takes the header row, the caller appends the item, and
 * ConcluiGravacaoItem applies and commits it. A failed write has to be undone twice, in the
 * database by the transaction and in memory by a saved change log. The control builders return
 * plain structs of pointers, and Qt parents own the widgets.
 */
#include "sales/DocumentoVenda.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/ErroBanco.h"
#include "data/ExclusaoAuditada.h"
#include "data/TomaRegistro.h"
#include "data/sales/VendasComum.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "formparts/DialogosFinanceiros.h"
#include "formparts/CadastroControles.h"
#include "formparts/uConsultaCliente.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "formparts/AuxiliaresPainel.h"
#include "sales/rules/NFCupomRotinas.h"
#include "formparts/PesquisaVendas.h"
#include "sales/rules/VendaValores.h"
#include "shell/base/DBControls.h"
#include "shell/base/uFormBase.h"

namespace documento_venda {

// ====================================================================== the document's dataset

Money valor(TClientDataSet& ds, const char* campo)
{
    // The state is tested before the field is read, so the summary can be drawn before any
    // document is loaded and shows zero.
    return ds.Active() && !ds.IsEmpty() ? vendas_comum::ValorCampo(ds, QString::fromLatin1(campo)) : Money();
}

void define(TClientDataSet& ds, const char* campo, const QVariant& v) { vendas_comum::Define(ds, QString::fromLatin1(campo), v); }

// A new document that was never posted counts as being edited, just like a stored one reopened
// with Edit.
bool editando(TClientDataSet& ds) { return ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit; }

// Spaces and letter case do not matter: "s " is closed, while "N" or a blank is open.
bool fechado(TClientDataSet& ds) { return texto(ds, "VALIDADO").trimmed().toUpper() == QLatin1String("S"); }

// The conversion to double serves the displayed text only; sums and comparisons stay in Money.
QString reais(const Money& m) { return FormatFloat(QStringLiteral("R$ #,##0.00"), m.toDouble()); }

QString iniCaminhos() { return QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini")); }

// Neither Insert nor Edit is called here, so the caller must already have the dataset in a state
// that accepts values.
void IniciaDocumento(TClientDataSet& ds, int idUsuario, std::initializer_list<const char*> zeros)
{
    // The clock is read once, so that date and time belong together: two readings around midnight
    // could pair the old day with 00:00.
    const QDateTime agora = Clock::Now();
    define(ds, "DATA", agora.date());
    define(ds, "HORA", agora.time());
    define(ds, "DATA_ALT", agora.date());
    define(ds, "ID_USUARIO", idUsuario);
    for (const char* c : zeros) define(ds, c, 0);
    define(ds, "VALIDADO", QStringLiteral("N"));
}

// On true the record is left in editing with the new values not yet posted; GravaTotais or the
// caller's own save has to post them.
bool EscreveTotais(TClientDataSet& ds, const Money& bruto, const Money& liquido)
{
    // The closed test comes before Edit, so a validated document is not even put in editing by a
    // recalculation.
    if (!ds.Active() || ds.IsEmpty() || fechado(ds)) return false;
    // A record already being inserted or edited is written as it stands, together with whatever
    // else was typed in it.
    if (!editando(ds)) ds.Edit();
    ds.FieldByName(QStringLiteral("TOTALBRUTO")).SetAsMoney(bruto);
    ds.FieldByName(QStringLiteral("TOTALLIQUIDO")).SetAsMoney(liquido);
    // The whole document's discount or surcharge keeps its amount; its rate follows the subtotal.
    for (const auto& [taxa, quantia] : {std::pair{"TAXADESCONTO", "DESCONTO"}, std::pair{"TAXAACRESCIMO", "ACRESCIMO"}}) {
        TField& t = ds.FieldByName(QString::fromLatin1(taxa));
        // A discount of 10.00 is 5% of 200.00 but 4% of 250.00, so an added item changes the rate
        // while the 10.00 stays.
        const Money nova = VendaValores::TaxaDoValor(t.AsMoney(), valor(ds, quantia), bruto);
        // Writing only a different rate keeps an unchanged field from being marked as modified.
        if (nova != t.AsMoney()) t.SetAsMoney(nova);
    }
    return true;
}

void GravaTotais(TClientDataSet& ds, const Money& bruto, const Money& liquido)
{
    if (!EscreveTotais(ds, bruto, liquido)) return;
    // The order matters: ApplyUpdates sends posted changes only, and Post ends the editing that
    // the last step opens again for the header's controls.
    ds.Post();
    ds.ApplyUpdates(0);
    ds.Edit();
}

bool RecusaFechado(TClientDataSet& ds, const QString& mensagem, bool trazerFrente)
{
    if (!fechado(ds)) return false;
    // The window comes forward first, so that the message does not open behind another program.
    if (trazerFrente) BringApplicationToFront();
    ShowMessage(mensagem);
    return true;
}

// Every refusal inside the try block is raised as an exception with no text, which skips the
// commit and reaches the single catch. The two flags then tell a refusal already dealt with from
// an unexpected error.
Exclusao ExcluiDocumento(TClientDataSet& ds, int idUsuario, const std::function<bool()>& tomaAberto,
                         const std::function<void()>& dependentes)
{
    // The audit text is taken now because the record is no longer current once it is deleted.
    const QString textoLog = TextoLogExclusao(ds);
    // Ending the transaction does not bring the row back into the dataset in memory; this snapshot
    // does.
    const TClientDataSet::ChangeLogState antes = ds.SaveChangeLog();
    QString erro;
    bool recusado = false, alteradoFora = false;
    try {
        TTransacao t(DMServer);
        // Taking the row comes before any deletion, so a document changed elsewhere is refused
        // with nothing written.
        if (!tomaAberto()) {
            recusado = alteradoFora = true;
            throw EDatabaseError(QString());
        }
        // Dependent rows go first, so that none is left pointing at a document that no longer
        // exists.
        dependentes();
        ds.Delete();
        // A refused apply: the reconcile handler has told the user.
        if (ds.ApplyUpdates(0) > 0) {
            recusado = true;
            throw EDatabaseError(QString());
        }
        // The audit row is written in the same transaction: if it cannot be recorded, the deletion
        // does not stand either.
        if (!AuditaExclusao(idUsuario, TabelaLog(ds), textoLog)) {
            recusado = true;
            throw EDatabaseError(QString());
        }
        t.Commit();
    } catch (const EKorva& e) {
        erro = ErroBanco::ParaUsuario(e);
        // An empty text means success below, so a refusal raised without text needs a mark of its
        // own.
        if (erro.isEmpty()) erro = QStringLiteral("-");
    }
    if (erro.isEmpty()) return Exclusao::Feita;
    ds.RestoreChangeLog(antes);
    // Only an unforeseen error is reported here; a refusal would otherwise produce a second
    // message.
    if (!recusado) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Ocorreu um erro ao gravar registro") + '\n' + QStringLiteral("Erro: ") + erro);
    }
    return alteradoFora ? Exclusao::AlteradaFora : Exclusao::Recusada;
}

bool ColetaCheques(QWidget* dono, int numNota, int numOS, int idCliente, int idVendedor, int idUsuario, const QString& nome,
                   const Money& total, QList<QList<QPair<QString, QVariant>>>& coletados)
{
    // Emptied at the start, so a window that cannot be created leaves no cheques from an earlier
    // closing. When the sum falls short the list stays filled, so the caller must go by the result
    // and not by the list.
    coletados.clear();
    auto cheques = DialogosFinanceiros::Cria<IChequesNaVenda>(DialogosFinanceiros::kChequesNaVenda,
                                                               QStringLiteral("Cadastro de Cheques Cliente na Venda"), dono);
    if (!cheques) return false;
    IChequesNaVenda::Venda venda;
    venda.somenteColetar = true;
    venda.numNota = numNota;
    venda.numOS = numOS;
    venda.idCliente = idCliente;
    venda.idVendedor = idVendedor;
    venda.idUsuario = idUsuario;
    venda.nomeCorrentista = nome;
    // The client is looked up within the current company. When it is not found the window still
    // opens, only without CPF and CNPJ.
    if (DMClient->LocalizaCliente_SDS(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {idCliente, DMClient->idEmpresa_DM}))) {
        TClientDataSet& c = *DMClient->sds_Con_2Camadas;
        // FindField gives null for a column the query did not bring, and that document number is
        // then left as it was.
        if (TField* cpf = c.FindField(QStringLiteral("CPF"))) venda.cpf = cpf->AsString();
        if (TField* cnpj = c.FindField(QStringLiteral("CNPJ"))) venda.cnpj = cnpj->AsString();
    }
    venda.valor = FormatCurr(QStringLiteral("#,##0.00"), total);
    cheques.dados->DefineVenda(venda);
    Dialogs().ShowModal(cheques.janela.get());
    coletados = cheques.dados->ChequesColetados();
    // Each cheque is a list of column and value pairs, of which only VALOR is added, whether it
    // holds Money or text. For a total of 500.00, cheques of 300.00 and 200.00 are enough, 499.99
    // is not, and a larger sum is accepted.
    Money soma;
    for (const auto& ch : coletados)
        for (const auto& [coluna, v] : ch)
            if (coluna == QLatin1String("VALOR"))
                soma += v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>() : Money::parse(v.toString());
    // The cheques have been copied out by now, so rows still pending in the shared dataset are
    // dropped and cannot be applied by a later save.
    TClientDataSet* pendentes = DMClient->cdsCheque_Externo;
    if (pendentes && pendentes->Active()) pendentes->CancelUpdates();
    return soma >= total;
}

// ====================================================================== the list page

QTableView* CriaGradeLista(TfFormBase* f, const char* nome, TClientDataSet* lista, const Colunas& colunas,
                           const std::function<void(QTableView*)>& antesDeInserir)
{
    // The search page must be laid out by a QVBoxLayout, since the new grid is inserted in it by
    // position.
    auto* con = qobject_cast<QVBoxLayout*>(f->pagConsulta->layout());
    // The base grid is hidden and not removed: its index in the layout tells where the list grid
    // goes.
    f->Grid->setVisible(false);
    auto* grade = new QTableView(f->pagConsulta);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setDefaultSectionSize(22);
    BindGrid(grade, lista);
    historico_cliente::ColunasFixas(grade, lista, colunas);
    pesquisa_vendas::TitulosInteiros(grade);
    // The form's own adjustments run after the columns and titles are set, so they are not
    // overwritten by them.
    if (antesDeInserir) antesDeInserir(grade);
    con->insertWidget(con->indexOf(f->Grid), grade, 1);
    // The base form's export pointer must follow the visible list; it would otherwise refer to
    // another grid.
    f->GridExportacao = grade;
    QObject::connect(grade, &QTableView::doubleClicked, f, [f] {
        // The handler may destroy the form. The guarded pointer turns null then, and the actions
        // are not updated on a dead object.
        QPointer<TfFormBase> self(f);
        RunHandler([f] { f->GridDblClick(); });
        if (self) self->AtualizaAcoes();
    });
    return grade;
}

TotaisLista CriaTotaisLista(QWidget* pagina, QVBoxLayout* con, const char* nomeQtd, const QString& tituloQtd,
                            const QString& tituloQtdAbertos)
{
    TotaisLista t;
    t.painel = new QFrame(pagina);
    t.painel->setObjectName(QStringLiteral("pnlTotais"));
    auto* tl = new QGridLayout(t.painel);
    tl->setContentsMargins(0, 0, 0, 0);
    // Each call fills two columns, the caption at `col` and the figure beside it. The pairs
    // therefore start at 0, 2 and 4, and column 6 is free for the button, which spans both rows.
    auto rotulo = [&](QLabel*& r, const char* nome, const QString& titulo, int linha, int col) {
        tl->addWidget(new QLabel(titulo, t.painel), linha, col);
        r = new QLabel(t.painel);
        r->setObjectName(QString::fromLatin1(nome));
        tl->addWidget(r, linha, col + 1);
    };
    rotulo(t.qtd, nomeQtd, tituloQtd, 0, 0);
    rotulo(t.bruto, "lblTotalBruto", QStringLiteral("Total Geral Bruto :"), 0, 2);
    rotulo(t.liquido, "lblTotalLiquido", QStringLiteral("Total Geral Liquido :"), 0, 4);
    rotulo(t.qtdAbertos, "lblQtdNaoFechados", tituloQtdAbertos, 1, 0);
    rotulo(t.brutoAbertos, "lblTotalBrutoNaoFechados", QStringLiteral("Total Geral Bruto Não Fechados :"), 1, 2);
    rotulo(t.liquidoAbertos, "lblTotalLiquidoNaoFechados", QStringLiteral("Total Geral Liquido Não Fechados :"), 1, 4);
    t.sbRelResumoPeriodo = new QPushButton(QStringLiteral("Relatório Resumido no Período"), t.painel);
    t.sbRelResumoPeriodo->setObjectName(QStringLiteral("sbRelResumoPeriodo"));
    tl->addWidget(t.sbRelResumoPeriodo, 0, 6, 2, 1);
    con->addWidget(t.painel);
    return t;
}

void ReabreTabelasFiscais()
{
    for (TClientDataSet* d : {DMClient->DataSet(QStringLiteral("cdsICMS")), DMClient->cdsCFOP, DMClient->cdsConfiguracoesGerais}) {
        if (!d) continue;
        // The try block is inside the loop, so one table that fails to open is reported and the
        // remaining ones are still read again.
        try {
            d->Close();
            d->Open();
        } catch (const EKorva& e) {
            TDMClientBase::MostraErroSQL(d->Name(), e.message());
        }
    }
}

void PreencheFiltroVendedor(QComboBox* filtro, std::vector<int>& ids)
{
    DMClient->LocalizaVendedor(SqlFragment(QStringLiteral(" and V.ID_EMPRESA = ? and V.ATIVO = ? order by V.NOME"),
                                           {DMClient->idEmpresa_DM, QStringLiteral("S")}));
    filtro->clear();
    // The leading 0 belongs to "Nenhum" and keeps both lists in step: entry i of the combo has its
    // id in ids[i]. If the query leaves the dataset closed, that entry is the only one.
    ids.assign(1, 0);
    filtro->addItem(QStringLiteral("Nenhum"));
    TClientDataSet& vend = *DMClient->cdsConsVendedor;
    if (vend.Active()) {
        for (vend.First(); !vend.Eof(); vend.Next()) {
            filtro->addItem(vend.FieldByName(QStringLiteral("NOME")).AsString());
            ids.push_back(vend.FieldByName(QStringLiteral("ID")).AsInteger());
        }
        // The header's salesperson lookup uses this same dataset, so the cursor is not left past
        // the end.
        vend.First();
    }
    filtro->setCurrentIndex(0);
}

// Each piece starts with " and", so the result must follow an existing where clause. The alias
// goes into the SQL text, while the values travel as parameters.
SqlFragment FiltrosLista(const QString& alias, int situacao, int vendedor, const std::vector<int>& ids)
{
    SqlFragment s(QStringLiteral(" and %1.ID_EMPRESA = ?").arg(alias), {DMClient->idEmpresa_DM});
    // A null VALIDADO compared with "S" is neither true nor false in SQL and the row would vanish
    // from the list; coalesce makes it count as open. The closed filter needs no such care.
    if (situacao == 1)
        s.append(SqlFragment(QStringLiteral(" and upper(coalesce(%1.VALIDADO, '')) <> ?").arg(alias), {QStringLiteral("S")}));
    else if (situacao == 2)
        s.append(SqlFragment(QStringLiteral(" and upper(%1.VALIDADO) = ?").arg(alias), {QStringLiteral("S")}));
    // Entry 0 is "Nenhum" and -1 is an empty selection, and neither filters. With ids {0, 7, 12},
    // entry 2 asks for salesperson 12.
    if (vendedor > 0 && vendedor < int(ids.size()))
        s.append(SqlFragment(QStringLiteral(" and %1.ID_VENDEDOR = ?").arg(alias), {ids[size_t(vendedor)]}));
    return s;
}

bool PeriodoValido(QDateEdit* inicio, QDateEdit* fim)
{
    // A period of a single day is valid, as equal dates pass.
    if (fim->date() >= inicio->date()) return true;
    ShowMessage(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
    inicio->setFocus();
    return false;
}

SqlFragment CondicaoDoCampo(const QString& coluna, QComboBox* tipoConsulta, QLineEdit* pesquisa)
{
    if (coluna.isEmpty()) return SqlFragment();
    // A combo with nothing selected reports -1, which is brought to 0, the first kind of search;
    // anything above 2 becomes 2.
    return NFCupomRotinas::CondicaoCampo(coluna, NFCupomRotinas::TipoConsulta(qBound(0, tipoConsulta->currentIndex(), 2)),
                                         pesquisa->text());
}

std::optional<int> NumeroParaAlterar(bool naPaginaCadastro, TClientDataSet& doc, TClientDataSet& lista, const QString& semRegistro)
{
    if (!naPaginaCadastro && (!lista.Active() || lista.IsEmpty())) {
        ShowMessage(semRegistro);
        return std::nullopt;
    }
    // The record page decides only while it holds a document; otherwise the list's current number
    // is used, from either page.
    return naPaginaCadastro && doc.Active() && !doc.IsEmpty() ? doc.FieldByName(QStringLiteral("ID")).AsInteger() : NumeroAtual(lista);
}

void FiltraPorNumero(TClientDataSet& lista, QLineEdit* edtFiltroID, const QString& chave)
{
    bool ok = false;
    const int id = edtFiltroID->text().trimmed().toInt(&ok);
    // Text that is not a whole number ends in the same message as a number not in the list,
    // without a search.
    if (!ok || !lista.Active() || !lista.Locate(chave, id)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
    }
}

int NumeroAtual(TClientDataSet& lista, const QString& chave)
{
    return lista.Active() && !lista.IsEmpty() ? lista.FieldByName(chave).AsInteger() : 0;
}

// ====================================================================== the record page

bool ConsultaCliente(QWidget* dono, QWidget* codigo)
{
    TfConsultaCliente consulta(dono);
    // The choice is read from this flag after the window closes, so it starts as false and closing
    // without a choice counts as none.
    consulta.Confirmou = false;
    Dialogs().ShowModal(&consulta);
    if (consulta.Confirmou) return true;
    codigo->setFocus();
    return false;
}

Cabecalho CriaCabecalho(QWidget* aba)
{
    Cabecalho c;
    c.dados = new QVBoxLayout(aba);
    c.dados->setContentsMargins(4, 4, 4, 4);
    // The group is a child of the tab but is not added to `dados` here; the form places it among
    // its other parts.
    c.gbCabecalho = new QGroupBox(aba);
    c.gbCabecalho->setObjectName(QStringLiteral("gbCabecalho"));
    auto* gl = new QVBoxLayout(c.gbCabecalho);
    gl->setContentsMargins(2, 2, 2, 2);
    c.pnlCabecalho = new QFrame(c.gbCabecalho);
    c.pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    gl->addWidget(c.pnlCabecalho);
    c.cab = new QGridLayout(c.pnlCabecalho);
    c.cab->setContentsMargins(0, 0, 0, 0);
    return c;
}

CamposCliente CriaCamposCliente(QGridLayout* cab, QWidget* pai, TClientDataSet* ds, int linha, int colunaId, int colunaNome,
                                int larguraNome, int colunaCpf, int larguraCpf, bool cpfSomenteLeitura)
{
    CamposCliente c;
    // Only the client's code is bound to the dataset. Name and CPF/CNPJ are plain edits, which the
    // form must fill whenever the client changes.
    c.id = new TDBEdit(ds, QStringLiteral("ID_CLIENTE"), pai);
    c.id->setObjectName(QStringLiteral("DBEditIDCliente"));
    cab->addWidget(c.id, linha, colunaId);
    c.localiza = new QPushButton(QStringLiteral("..."), pai);
    c.localiza->setObjectName(QStringLiteral("bbLocalizaCliente"));
    c.localiza->setMaximumWidth(32);
    c.nome = new QLineEdit(pai);
    c.nome->setObjectName(QStringLiteral("EditNomeCliente"));
    c.nome->setReadOnly(true);
    auto* cli = new QHBoxLayout;
    cli->addWidget(c.localiza);
    // Button and name share one stretch of the header grid, and the stretch factor gives the spare
    // width to the name.
    cli->addWidget(c.nome, 1);
    cab->addLayout(cli, linha, colunaNome, 1, larguraNome);
    c.cpfCnpj = new QLineEdit(pai);
    c.cpfCnpj->setObjectName(QStringLiteral("editCpfCnpj"));
    if (cpfSomenteLeitura) c.cpfCnpj->setReadOnly(true);
    cab->addWidget(c.cpfCnpj, linha, colunaCpf, 1, larguraCpf);
    return c;
}

VendedorEForma CriaVendedorEForma(QGridLayout* cab, QWidget* pai, TClientDataSet* ds, int linha)
{
    VendedorEForma v;
    cab->addWidget(new QLabel(QStringLiteral("Vendedor"), pai), linha, 0);
    // The field stores the ID and the combo shows NOME. The entries come from the dataset that
    // PreencheFiltroVendedor reloads, so reloading the list filter also changes what can be chosen
    // here.
    v.vendedor = new TDBComboLookup(ds, QStringLiteral("ID_VENDEDOR"), DMClient->cdsConsVendedor, QStringLiteral("ID"),
                                    QStringLiteral("NOME"), pai);
    v.vendedor->setObjectName(QStringLiteral("dblID_Vendedor"));
    cab->addWidget(v.vendedor, linha, 1, 1, 2);
    cab->addWidget(new QLabel(QStringLiteral("Forma de Pagamento"), pai), linha, 3);
    v.formaPagamento = new TDBComboLookup(ds, QStringLiteral("ID_FORMAPAGAMENTO"), DMClient->cdsFormaPagamento,
                                          QStringLiteral("ID"), QStringLiteral("DESCRICAO"), pai);
    v.formaPagamento->setObjectName(QStringLiteral("dblID_FormaPagamento"));
    cab->addWidget(v.formaPagamento, linha, 4, 1, 2);
    v.lblDescontoFP = new QLabel(QStringLiteral("Desconto :%"), pai);
    v.lblDescontoFP->setObjectName(QStringLiteral("lblDescontoFP"));
    v.lblAcrescimoFP = new QLabel(QStringLiteral("Acréscimo :%"), pai);
    v.lblAcrescimoFP->setObjectName(QStringLiteral("lblAcrescimoFP"));
    cab->addWidget(v.lblDescontoFP, linha, 6);
    cab->addWidget(v.lblAcrescimoFP, linha, 7);
    return v;
}

QTableView* CriaGradeItens(QWidget* grupo, TClientDataSet* itens, const Colunas& colunas)
{
    // The grid becomes a child of the group but enters no layout here; the caller has to add it.
    auto* grade = new QTableView(grupo);
    grade->setObjectName(QStringLiteral("GridItens"));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(grade, itens);
    historico_cliente::ColunasFixas(grade, itens, colunas);
    pesquisa_vendas::TitulosInteiros(grade);
    return grade;
}

Resumo CriaResumo(QWidget* aba)
{
    Resumo r;
    r.grupo = new QGroupBox(QStringLiteral("Resumo da Operação :"), aba);
    r.grupo->setObjectName(QStringLiteral("gbResumo"));
    r.layout = new QVBoxLayout(r.grupo);
    auto* imagens = new QHBoxLayout;
    // Both marks are created and neither is hidden, so the form must show the one that fits the
    // document's state.
    r.ImageValidadorOK = new QLabel(QStringLiteral("FECHADO"), r.grupo);
    r.ImageValidadorOK->setObjectName(QStringLiteral("ImageValidadorOK"));
    r.ImageValidadorNao = new QLabel(QStringLiteral("ABERTO"), r.grupo);
    r.ImageValidadorNao->setObjectName(QStringLiteral("ImageValidadorNao"));
    imagens->addWidget(r.ImageValidadorOK);
    imagens->addWidget(r.ImageValidadorNao);
    r.layout->addLayout(imagens);
    // The grid of figures has no parent until AcabaTotais adds it to the box. Its labels already
    // belong to the group, but they are not arranged before that call.
    r.totais = new QGridLayout;
    auto figura = [&](QLabel*& l, const char* nome) {
        l = new QLabel(r.grupo);
        l->setObjectName(QString::fromLatin1(nome));
    };
    figura(r.lblSubTotal, "lblSubTotal");
    figura(r.lblDesconto, "lblDesconto");
    figura(r.lblAcrescimo, "lblAcrescimo");
    figura(r.lblTotal, "lblTotal");
    figura(r.lblTroco, "lblTroco");
    figura(r.lblMargem, "lblMargem");
    QGridLayout* t = r.totais;
    t->addWidget(new QLabel(QStringLiteral("Sub-Total:"), r.grupo), 0, 0);
    t->addWidget(r.lblSubTotal, 0, 1);
    // Despite their names these two labels form one line: the left one takes the caption with the
    // rate, the right one the amount, for a discount or a surcharge alike, as MostraResumo fills
    // them.
    t->addWidget(r.lblDesconto, 1, 0);
    t->addWidget(r.lblAcrescimo, 1, 1);
    t->addWidget(new QLabel(QStringLiteral("Valor Total:"), r.grupo), 2, 0);
    t->addWidget(r.lblTotal, 2, 1);
    t->addWidget(new QLabel(QStringLiteral("Troco :"), r.grupo), 0, 2);
    t->addWidget(r.lblTroco, 0, 3);
    t->addWidget(new QLabel(QStringLiteral("Margem%"), r.grupo), 2, 2);
    t->addWidget(r.lblMargem, 2, 3);
    return r;
}

// Layouts stack in the order they are added, so whatever must stand above the figures goes into
// r.layout before this call. It is made once, as the box then owns the grid.
void AcabaTotais(Resumo& r) { r.layout->addLayout(r.totais); }

QPushButton* Botao(QWidget* pai, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QTableView* CriaGradePagamentos(QWidget* pai, TClientDataSet* pagamentos, int alturaMinima)
{
    auto* grade = new QTableView(pai);
    grade->setObjectName(QStringLiteral("GridPagamentos"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setMaximumHeight(110);
    // Zero leaves Qt's own minimum height in place.
    if (alturaMinima > 0) grade->setMinimumHeight(alturaMinima);
    BindGrid(grade, pagamentos);
    historico_cliente::ColunasFixas(grade, pagamentos, {{"lookTipoPagamento", "Tipo de Pagamento"}, {"VALOR", "Valor"}});
    pesquisa_vendas::TitulosInteiros(grade);
    return grade;
}

Money MostraResumo(const Resumo& r, QLabel* lblQtdPecas, TClientDataSet& doc, const Money& subTotal, const Money& pecas)
{
    const Money desconto = valor(doc, "DESCONTO"), acrescimo = valor(doc, "ACRESCIMO");
    // Discount and surcharge both count, even though only one is shown: 200.00 less 10.00 plus
    // 5.00 gives 195.00, with just the 5.00 surcharge on its line.
    const Money liquido = subTotal - desconto + acrescimo;
    lblQtdPecas->setText(QStringLiteral("  Total quantidade peças : ") + FormatCurr(QStringLiteral("0.0"), pecas));
    r.lblSubTotal->setText(reais(subTotal));
    r.lblTotal->setText(reais(liquido));
    // The rate as the amount is of this subtotal (what the totals store with it).
    if (acrescimo > Money()) {
        r.lblDesconto->setText(QStringLiteral("Acréscimo : ") +
                               FormatFloat(QStringLiteral("0.00%"),
                                           VendaValores::TaxaDoValor(valor(doc, "TAXAACRESCIMO"), acrescimo, subTotal).toDouble()));
        r.lblAcrescimo->setText(reais(acrescimo));
    } else if (desconto > Money()) {
        r.lblDesconto->setText(QStringLiteral("Desconto : ") +
                               FormatFloat(QStringLiteral("0.00%"),
                                           VendaValores::TaxaDoValor(valor(doc, "TAXADESCONTO"), desconto, subTotal).toDouble()));
        r.lblAcrescimo->setText(reais(desconto));
    } else {
        // Both labels are emptied, so figures of a document shown before do not remain.
        r.lblDesconto->clear();
        r.lblAcrescimo->clear();
    }
    r.lblTroco->setText(reais(valor(doc, "TROCO")));
    return liquido;
}

// The title identifies the window in the later calls, so it is kept for changing the text and for
// closing.
ProgressoSalvar::ProgressoSalvar(const QString& titulo) : titulo_(titulo)
{
    Dialogs().ProgressShown(titulo_, QStringLiteral("executando..."));
}

// Closing in the destructor also covers early returns and exceptions during the save.
ProgressoSalvar::~ProgressoSalvar() { Dialogs().ProgressClosed(titulo_); }

void ProgressoSalvar::Passo(const QString& texto) { Dialogs().ProgressShown(titulo_, texto); }

// On Falhou the transaction is not ended here and remains the caller's to end; only AlteradoFora
// rolls it back. The item must not be appended unless the result is Livre.
TomadaItem IniciaGravacaoItem(QWidget* form, TTransacao& transacao, TClientDataSet& doc, bool primeiroItem, const QString& tabela,
                              const QString& condicao, const QVariantList& valores)
{
    // The item's row refers to the document, so a new header has to reach the database before its
    // first item. With items already there, the header's pending edits are left alone.
    if (primeiroItem && editando(doc)) {
        // Values still in the form's controls must be in the record before Post, or they would
        // miss this write.
        UpdateRecordOf(form, &doc);
        doc.Post();
        const bool falhou = doc.ApplyUpdates(0) > 0;
        // Editing is resumed before the outcome is looked at, so the header's controls keep
        // working after a failure too.
        doc.Edit();
        if (falhou) return TomadaItem::Falhou;
    }
    bool livre = false;
    try {
        livre = TomaRegistro::TomaUm(DMServer->Conexao(), tabela, QStringLiteral("VALIDADO"), condicao, valores);
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Gravar Item"), e.message());
        return TomadaItem::Falhou;
    }
    if (livre) return TomadaItem::Livre;
    // The rollback comes before the message, so no row stays locked while the user reads it. It
    // also undoes a header written just above.
    transacao.Rollback();
    BringApplicationToFront();
    ShowMessage(TomaRegistro::TextoRegistroAlterado());
    return TomadaItem::AlteradoFora;
}

// `antes` must be saved before the item is appended; a later snapshot would contain the item and
// bring it back on failure.
bool ConcluiGravacaoItem(TTransacao& transacao, TClientDataSet& item, const TClientDataSet::ChangeLogState& antes)
{
    item.Post();
    if (item.ApplyUpdates(0) > 0) {
        // The reconcile handler showed the error; the panel keeps what was typed.
        transacao.Rollback();
        item.RestoreChangeLog(antes);
        return false;
    }
    try {
        transacao.Commit();
    } catch (const EKorva& e) {
        // The dataset already regards the item as applied although the database did not keep it,
        // so the snapshot takes it out again.
        item.RestoreChangeLog(antes);
        TDMClientBase::MostraErroSQL(QStringLiteral("Gravar Item"), e.message());
        return false;
    }
    return true;
}

bool ConfirmaExclusaoItem(TClientDataSet& itens)
{
    // An empty grid returns before any question is asked.
    if (!itens.Active() || itens.IsEmpty()) return false;
    return MessageDlg(QStringLiteral("Deseja realmente excluir o Item ?"), MsgType::Confirmation, mbYesNo, mbNo) == ModalResult::Yes;
}

bool ExcluiItemAtual(TClientDataSet& doc, TClientDataSet& itens, const char* campoDoc, const QString& rotulo,
                     const std::function<bool(int item, int idDoc)>& exclui, const std::function<void(int idDoc)>& recarrega,
                     const std::function<bool()>& escreveTotais)
{
    if (!ConfirmaExclusaoItem(itens)) return false;
    // Both ids are read now because the deletion and the reload move the current row.
    const int idDoc = texto(itens, campoDoc).toInt(), item = texto(itens, "ID").toInt();
    // The three steps are handed over as callbacks, so that the item's removal, the new subtotal
    // and the header's totals succeed or fail together.
    const bool excluiu = VendaValores::ExcluiItemComTotais(
        doc, rotulo, [&] { return exclui(item, idDoc); }, [&] { recarrega(idDoc); }, escreveTotais);
    // The reload inside the unit may have shown the items without the deleted one. If the unit
    // then failed, this second read brings the grid back to what is stored.
    recarrega(idDoc);
    return excluiu;
}

}  // namespace documento_venda
