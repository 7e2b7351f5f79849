/*
 * Carries the client operations that two forms run over a query list and a client row: search,
 * delete, print, analysis, address blocks and field exits. The functions keep no state of their
 * own; they work through the shared DMClient module, tell the user about problems themselves and
 * answer the caller with a bool or a list. A deletion asks Pendencias twice, before the user's
 * confirmation and again within the audited deletion. For addresses, BlocosSemEndereco names the
 * blocks CopiaEndereco may fill and BlocoSemMunicipio the one to refuse, both judged by
 * BlocoDigitado.
 */
#include "registrations/ClienteComum.h"

#include <algorithm>

#include "data/ConfiguracoesGerais.h"
#include "data/ExclusaoAuditada.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "formparts/CadastroControles.h"
#include "registrations/uAnaliseClienteCompleta.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/Relatorios.h"
#include "formparts/uFormBaseRelatorio.h"
#include "shell/WaitWindow.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uSenhaMaster.h"

namespace cliente_comum {

namespace {

// The application comes forward before the message box opens, so the box is not left behind
// another window.
void Avisa(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

}  // namespace

// The hook is tested before it is called, so with none set the object does nothing.
TEspera::TEspera()
{
    if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
}

// Runs on every way out of the scope, exceptions included, so a progress window that was started
// is also ended.
TEspera::~TEspera()
{
    if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()();
}

void AvisoNenhumVisualizar() { Avisa(QStringLiteral("Atenção...\nNenhum registro a ser visualizado.")); }

// The search sits in a block of its own so that the hourglass and then the progress window are
// gone before any message is shown.
bool Localiza(const SqlFragment& condicao, const SqlFragment& ordem, int esperaMs, QWidget* foco)
{
    bool achou = false;
    // The count of reported errors is compared after the search: 3 before and 4 after, with
    // nothing found, means a failure already told, so the message that nothing was found is left
    // out.
    const quint64 erros = TDMClientBase::ErrosReportados();
    {
        TEspera espera;
        EsperarProcessando(esperaMs);
        HourglassCursor cursor;
        achou = DMClient->LocalizaCliente(condicao, ordem);
    }
    // A search that failed has said why: the list is empty because nothing could be read.
    if (!achou && TDMClientBase::ErrosReportados() != erros) return false;
    if (!achou) {
        Avisa(QStringLiteral("Nenhum registro foi localizado."));
        if (foco) foco->setFocus();
    }
    return achou;
}

// The state is looked up once and both values go to each block: suffixes "" and "_COBR" fill
// ID_MUNICIPIO, ID_MUNICIPIO_COBR, UF and UF_COBR. Whatever those fields held is overwritten.
void MunicipioPadrao(TClientDataSet& ds, std::initializer_list<const char*> sufixos)
{
    const int mun = ConfigGerais::Inteiro(QStringLiteral("CLIENTE_ID_MUNICIPIO_PADRAO"));
    const QString uf = DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {mun}, QStringLiteral("UF")).toString().trimmed();
    for (const char* s : sufixos) ds.FieldByName(QStringLiteral("ID_MUNICIPIO") + QString::fromLatin1(s)).SetValue(mun);
    for (const char* s : sufixos) ds.FieldByName(QStringLiteral("UF") + QString::fromLatin1(s)).SetAsString(uf);
}

// An altered client keeps the user's query: the list is reopened with the same conditions and the
// row looked up by ID. If the alteration took it out of those conditions, the failed Locate is
// ignored.
void MostraSalvo(TClientDataSet* cons, bool novo, int id)
{
    if (novo) {
        DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}),
                                  SqlFragment());
    } else if (cons) {
        // The save is already done at this point, so an error in reading the list is shown instead
        // of thrown to the caller.
        try {
            cons->Close();
            cons->Open();
            cons->Locate(QStringLiteral("ID"), id);
        } catch (const EKorva& e) {
            TDMClientBase::MostraErroSQL(QStringLiteral("Localiza Cliente"), e.message());
        }
    }
}

namespace {

// What any client may hold in the company, whatever the edition: documents, goods, lots, and
// the records that the database ties to the client (follow-up contacts, clinic records, app
// orders), refused here by name rather than left to fail in the deletion.
const std::vector<std::pair<const char*, const char*>> kDocumentosDoCliente = {
    {"LANCAMENTO_A_RECEBER", "Contas a Receber"}, {"CHEQUE_EXTERNO", "Cheques"},      {"CUPOMFISCAL", "Cupons de Venda"},
    {"ORDEMSERVICO", "Ordens de Serviço"},        {"ORCAMENTO", "Orçamentos"},       {"CLIENTECONSIGNADO", "Consignados"},
    {"LT_LOTE", "Lotes"},                         {"CLIENTE_ACOMPANHAR", "Acompanhamentos"},
    {"CL_TRATAMENTOS", "Tratamentos"},            {"CL_ANAMNESE_CLIENTE", "Anamneses"},
    {"CL_CLIENTE_NUM_PRONTUARIO", "Prontuários"}, {"PEDIDO_APP", "Pedidos do Aplicativo"}};

}  // namespace

// The caller's tables come first and kDocumentosDoCliente after them; a text found by both appears
// once. An empty result is what lets ExcluiCliente go on. For store credit, 100 granted and 60
// used leaves 40 and blocks, while 100 and 100 does not; null amounts count as zero.
QStringList Pendencias(int idCliente, const std::vector<std::pair<const char*, const char*>>& tabelas)
{
    QStringList tem = EmUso(QStringLiteral("ID_CLIENTE"), idCliente, true, tabelas);
    for (const QString& t : EmUso(QStringLiteral("ID_CLIENTE"), idCliente, true, kDocumentosDoCliente))
        if (!tem.contains(t)) tem << t;
    // Store credit still to be used is money the company owes the client.
    if (DMClient->Verificar_Registro_Existe(
            QStringLiteral("select first 1 1 from CLIENTE_TROCA_HAVER where ID_CLIENTE = ? and ID_EMPRESA = ? "
                           "and coalesce(VALOR_HAVER, 0) - coalesce(VALOR_HAVER_USADO, 0) <> 0"),
            {idCliente, DMClient->idEmpresa_DM}))
        tem << QStringLiteral("Haver de Trocas");
    return tem;
}

// The checks run from the silent to the intrusive: a row must exist, nothing may be pending, then
// the supervisor password if configured, then the confirmation, whose default button is No. Each
// refusal returns false with nothing deleted.
bool ExcluiCliente(QWidget* owner, TClientDataSet& ds, int usuario,
                   const std::vector<std::pair<const char*, const char*>>& tabelas)
{
    if (!ds.Active() || ds.IsEmpty()) {
        Avisa(QStringLiteral("Nenhum registro a ser Excluido."));
        return false;
    }
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    // Money, receipts and events of the client would point at nobody.
    const QStringList tem = Pendencias(id, tabelas);
    if (!tem.isEmpty()) {
        Avisa(QStringLiteral("Atenção...\nEste Cliente não pode ser excluído, possui : ") + tem.join(QStringLiteral(", ")) + '.');
        return false;
    }
    if (ConfigGerais::Flag(QStringLiteral("CLIENTE_EXCLUIR_SENHA")) && !SenhaMasterConfirmada(owner)) return false;
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return false;
    // The callbacks hold the parts of the deletion that are particular to a client. The refusal
    // holds `tabelas` by reference, so it must not be kept beyond this call; `id` is copied.
    ExclusaoAuditada e;
    e.texto = [](TClientDataSet& d) { return TextoLogExclusao(d); };
    e.usuario = usuario;
    e.tabelaLog = TabelaLog(ds);
    e.rotulo = QStringLiteral("Excluir Cliente");
    // Asked again inside the deletion: another station may have given the client a document since.
    e.recusa = [&tabelas, id](TClientDataSet&) {
        const QStringList agora = Pendencias(id, tabelas);
        return agora.isEmpty() ? QString()
                               : QStringLiteral("Atenção...\nEste Cliente não pode ser excluído, possui : ") + agora.join(QStringLiteral(", ")) + '.';
    };
    // The client's children and a used-up store credit row go with the client.
    e.depois = [id] {
        // The two deletions are joined by &&: when the first fails the second is not tried and the
        // failure is handed back to the deletion.
        const QVariantList chave{id, DMClient->idEmpresa_DM};
        return DMClient->Executa(QStringLiteral("delete from CLIENTEFILHOS where ID_CLIENTE = ? and ID_EMPRESA = ?"), chave,
                                 QStringLiteral("Excluir Cliente"))
               && DMClient->Executa(QStringLiteral("delete from CLIENTE_TROCA_HAVER where ID_CLIENTE = ? and ID_EMPRESA = ?"), chave,
                                    QStringLiteral("Excluir Cliente"));
    };
    const int r = ExcluiComAuditoria(DMServer, *DMClient, ds,
                                     SqlFragment(QStringLiteral("select * from CLIENTE where ID = ? and ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}),
                                     e);
    // Zero or less is taken as not deleted, and the client is selected again by its ID so that the
    // form still has its row.
    if (r <= 0) {
        DMClient->SelecionaClienteID(id);
        return false;
    }
    return true;
}

// The identifiers and the header are filled in before the window is shown, since ShowModal returns
// only when the user closes it.
void AnalisaCliente(QWidget* owner, TClientDataSet* cons)
{
    if (ConsultaVazia(cons)) {
        Avisa(QStringLiteral("Atenção... \nNenhum Cliente a ser análisado."));
        return;
    }
    TfAnaliseClienteCompleta analise(owner);
    analise.iID_Cliente = IdSelecionado(cons);
    analise.iID_Empresa = DMClient->idEmpresa_DM;
    analise.PreencheCabecalho(*cons);
    Dialogs().ShowModal(&analise);
}

// From the query page the whole list is previewed as it stands; from the register page one client
// is read again for the report by its ID. Both end with the same message when there is nothing to
// show.
void Imprime(QWidget* owner, bool naPaginaCadastro, TClientDataSet* cons, TClientDataSet& principal)
{
    if (!naPaginaCadastro) {
        if (ConsultaVazia(cons)) {
            AvisoNenhumVisualizar();
            return;
        }
        // The grid does not follow the list while the report walks it.
        TPosicaoPreservada posicao(*cons);
        auto rel = Relatorios::Cria(QStringLiteral("TfRelClientes"), owner);
        if (!rel) return;
        Report& nascimento = rel->Layout(QStringLiteral("RLReportCompletaNascimento"));
        nascimento.control(QStringLiteral("rlTextoDetalhado")).caption.clear();
        rel->dsRel.SetDataSet(cons);
        rel->Preview(nascimento, owner);
        return;
    }
    // The open client row decides; only when it is closed or empty does the row selected in the
    // list count, and with no list either the ID is 0.
    const int id = principal.Active() && !principal.IsEmpty() ? principal.FieldByName(QStringLiteral("ID")).AsInteger() : IdSelecionado(cons);
    if (!RelClient().SelecionaClienteID(id)) {
        AvisoNenhumVisualizar();
        return;
    }
    // A client copied into other companies keeps its identifier there: the card is this company's.
    TClientDataSet* rel = DataSetRelatorio(QStringLiteral("cdsRelClientes"));
    // The filter is taken off when this object leaves scope, so the early return below and an
    // exception leave the report's data set unfiltered as well. A null data set is accepted.
    struct SemFiltro {
        TClientDataSet* ds;
        ~SemFiltro()
        {
            if (ds) ds->SetFiltered(false);
        }
    } semFiltro{rel};
    // If client 15 exists in companies 1 and 2, both rows may be in the report data; with company
    // 1 current, the filter leaves only the first. Data without the ID_EMPRESA field is printed
    // unfiltered.
    if (rel && rel->FindField(QStringLiteral("ID_EMPRESA"))) {
        rel->SetFilter(QStringLiteral("(ID_EMPRESA) = ?"), {DMClient->idEmpresa_DM});
        rel->SetFiltered(true);
        if (rel->IsEmpty()) {
            AvisoNenhumVisualizar();
            return;
        }
    }
    if (auto ficha = Relatorios::Cria(QStringLiteral("TfRelFichaCliente"), owner)) ficha->Preview(ficha->RLReport(), owner);
}

// Null values are copied like any others, so the target block ends up equal to the source and
// loses what it held. With `de` "" and `para` "_COBR", ENDERECO goes to ENDERECO_COBR and so on
// for the rest.
void CopiaEndereco(TClientDataSet& ds, const QString& de, const QString& para)
{
    for (const char* c : {"ENDERECO", "ENDERECONUM", "BAIRRO", "COMPLEMENTO", "CEP", "UF", "ID_MUNICIPIO"}) {
        const QString base = QString::fromLatin1(c);
        ds.FieldByName(base + para).SetValue(ds.FieldByName(base + de).Value());
    }
}

namespace {

// Something of the block's street, number, district, complement or CEP was typed (a CEP
// without digits is the empty mask).
bool BlocoDigitado(TClientDataSet& ds, const QString& sufixo)
{
    // UF and municipality are left out of the test: a block holding only those counts as not
    // typed. A field the data set does not have is passed over.
    for (const char* c : {"ENDERECO", "ENDERECONUM", "BAIRRO", "COMPLEMENTO", "CEP"}) {
        const QString campo = QString::fromLatin1(c) + sufixo;
        TField* f = ds.FindField(campo);
        if (!f || f->IsNull()) continue;
        const QString t = f->AsString();
        const bool vazio = campo.startsWith(QLatin1String("CEP"))
                               ? !std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.isDigit(); })
                               : t.trimmed().isEmpty();
        if (!vazio) return true;
    }
    return false;
}

// The order matters to BlocoSemMunicipio, which returns the first match: the commercial block is
// reported before the billing one.
const QString kBlocos[] = {QStringLiteral("_COMERC"), QStringLiteral("_COBR")};

}  // namespace

// Without a residential municipality there is nothing complete to copy, so the answer is empty at
// once.
std::vector<QString> BlocosSemEndereco(TClientDataSet& ds)
{
    std::vector<QString> blocos;
    if (SemChave(ds.FieldByName(QStringLiteral("ID_MUNICIPIO")))) return blocos;
    // Only a block where nothing was typed: a block with anything typed keeps it.
    for (const QString& s : kBlocos)
        if (SemChave(ds.FieldByName(QStringLiteral("ID_MUNICIPIO") + s)) && !BlocoDigitado(ds, s)) blocos.push_back(s);
    return blocos;
}

// Same municipality test as BlocosSemEndereco with the opposite answer of BlocoDigitado, so one
// block cannot be both filled and refused.
QString BlocoSemMunicipio(TClientDataSet& ds)
{
    for (const QString& s : kBlocos)
        if (SemChave(ds.FieldByName(QStringLiteral("ID_MUNICIPIO") + s)) && BlocoDigitado(ds, s)) return s;
    return QString();
}

// Every suffix other than "_COMERC" gets the billing text, so it should be called only with a
// suffix that BlocoSemMunicipio returned.
QString MensagemBlocoSemMunicipio(const QString& sufixo)
{
    return sufixo == QLatin1String("_COMERC") ? QStringLiteral("Atenção...\nÉ necessário informar o Municipio do endereço Comercial.")
                                              : QStringLiteral("Atenção...\nÉ necessário informar o Municipio do endereço de Cobrança.");
}

// Returning true lets the user leave the field. The steps depend on their order: text to field,
// check, usual form, then the search for duplicates, which therefore compares the number in its
// stored form.
bool DocumentoExit(TDBEdit* edit, TClientDataSet& ds, bool cnpj, bool procuraDuplicado, bool recusaDuplicado, bool* guarda)
{
    if (guarda && *guarda) return true;
    // Sets the caller's flag for the length of the exit and clears it on each return. A message or
    // a change of focus that fires the exit again meets the flag above and passes.
    struct Guarda {
        bool* b;
        explicit Guarda(bool* g) : b(g)
        {
            if (b) *b = true;
        }
        ~Guarda()
        {
            if (b) *b = false;
        }
    } g{guarda};
    // The typed text must reach the field first, because everything below reads the field and not
    // the edit.
    edit->UpdateRecord();
    edit->setModified(false);
    TField& f = ds.FieldByName(edit->DataField());
    const QString d = digitos(f.AsString());
    // The all-zero number is the placeholder of a client without a document.
    if (d.isEmpty() || d == QString(cnpj ? 14 : 11, QLatin1Char('0'))) return true;
    if (!DocumentoValido(f.AsString(), cnpj)) {
        Avisa(cnpj ? QStringLiteral("Atenção... o CNPJ digitado é inválido.") : QStringLiteral("Atenção... o CPF digitado é inválido."));
        edit->setFocus();
        return false;
    }
    // Eleven digits such as 12345678909 become 123.456.789-09. It runs only after the check, so an
    // invalid number stays as typed.
    normaliza(&f, cnpj ? 14 : 11, cnpj ? QStringLiteral("99.999.999/9999-99") : QStringLiteral("999.999.999-99"));
    if (!procuraDuplicado) return true;
    // Told, not refused: the same person may be registered twice on purpose.
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    // The condition leaves out the row being edited, so a client is not reported as a duplicate of
    // itself.
    if (DMClient->LocalizaDocPessoaDinamico(QStringLiteral("CLIENTE"), QStringLiteral("ID,NOME"), edit->DataField(), f.AsString(), id,
                                            SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID <> ?"), {DMClient->idEmpresa_DM, id}))) {
        edit->setFocus();
        return !recusaDuplicado;
    }
    return true;
}

// The text is checked before it is written to the field; a refusal by either step sends the focus
// back. A null edit passes as valid.
bool DataExit(TDBEdit* edit)
{
    if (!edit) return true;
    edit->setModified(false);
    if (!ValidarData(edit->text().trimmed())) {
        edit->setFocus();
        return false;
    }
    try {
        edit->UpdateRecord();
    } catch (const EKorva&) {
        edit->setFocus();
        return false;
    }
    return true;
}

// With a null municipality the state already typed is left alone; otherwise it is overwritten with
// the one from the municipality list.
bool UfDoMunicipio(TClientDataSet& ds, const QString& sufixo)
{
    const TField& mun = ds.FieldByName(QStringLiteral("ID_MUNICIPIO") + sufixo);
    if (mun.IsNull()) return false;
    const QString uf = DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {mun.AsInteger()}, QStringLiteral("UF")).toString().trimmed();
    ds.FieldByName(QStringLiteral("UF") + sufixo).SetAsString(uf);
    return true;
}

// Says nothing when the state is accepted; `foco` may be null, and then only the message is given.
bool UfValida(const QString& uf, QWidget* foco)
{
    if (ValidarUF(uf)) return true;
    Avisa(QStringLiteral("Atenção...\nO UF digitado é inválido."));
    if (foco) foco->setFocus();
    return false;
}

}  // namespace cliente_comum
