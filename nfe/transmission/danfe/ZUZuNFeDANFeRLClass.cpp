/*
 * Prints the notes, events and voidings of the linked component on paper, in the preview or as PDF
 * files. A DANFE run turns TipoDANFE into a layout key, fetches the factory for that key, gathers
 * the notes and hands the layout one settings record per note. The PDF runs also compose a file
 * name per document and store it in the printer before saving. Events and voidings are first
 * copied out of the component into the records their reports take. The layout registry is shared
 * by the whole process, while the settings belong to one printer.
 */
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"

#include "nfe/transmission/ZUZuNFeWebServices.h"

#include <map>

#include "nfe/model/DocumentoNFe.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLPaisagem.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLRetrato.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLSimplificado.h"

// The size is in pixels, so pointSizeF() of such a font is not positive; code that needs points
// has to convert from pixelSize().
QFont FonteDANFeRL(const QString& familia, int altura, bool negrito)
{
    QFont f(familia);
    f.setPixelSize(altura);
    f.setBold(negrito);
    return f;
}

namespace {

// The map is a function-local static, built on the first call, so a layout may register from
// another unit's static initializer without depending on initialization order.
std::map<TLayoutDANFeRL, TFabricaDANFeRL>& Layouts()
{
    static std::map<TLayoutDANFeRL, TFabricaDANFeRL> layouts;
    return layouts;
}

// Takes the text by value, so the caller's string stays as it is. Every occurrence goes, in either
// case and at any position, not just a prefix: "NFe123" without "NFe" gives "123".
QString SemTexto(QString texto, const QString& retirar)
{
    return texto.remove(retirar, Qt::CaseInsensitive);
}

}  // namespace

// TFonte gets this printer as its QObject parent and is freed with it, which is why the destructor
// has nothing to delete.
REVAzAZaDANFeRL::REVAzAZaDANFeRL(QObject* AOwner) : REVAzAZaDANFEClass(AOwner), FFonte(new TFonte(this))
{
    MargemSuperior = 0.7;
    MargemInferior = 0.7;
    MargemEsquerda = 0.7;
    MargemDireita = 0.7;
    CasasDecimais().Set_qCom(4);
    CasasDecimais().Set_vUnCom(4);
    ProdutosPorPagina = 0;
    // Assigned straight to the field; FExibirEAN already starts as false, so the portrait rule
    // holds from the beginning.
    TipoDANFE = tiRetrato;
}

REVAzAZaDANFeRL::~REVAzAZaDANFeRL() = default;

// The type has to be set before this: on a new printer, which is portrait, SetExibirEAN(true)
// followed by SetTipoDANFE(tiPaisagem) leaves the EAN off.
void REVAzAZaDANFeRL::SetExibirEAN(bool AValue)
{
    FExibirEAN = TipoDANFE == tiRetrato ? false : AValue;
}

// Going to portrait forgets the EAN choice. Changing back to another type does not bring it back,
// so the caller has to set it again.
void REVAzAZaDANFeRL::SetTipoDANFE(TfisTipoImpressao AValue)
{
    TipoDANFE = AValue;
    if (AValue == tiRetrato)
        FExibirEAN = false;
}

TLayoutDANFeRL REVAzAZaDANFeRL::LayoutDe(TfisTipoImpressao ATipo)
{
    switch (ATipo) {
    case tiPaisagem: return ldPaisagem;
    case tiSimplificado: return ldSimplificado;
    default: return ldRetrato;
    }
}

// A second registration for the same layout replaces the first. An empty factory may be stored,
// but FabricaLayout passes over it and takes the built-in class.
void REVAzAZaDANFeRL::RegistrarLayout(TLayoutDANFeRL ALayout, TFabricaDANFeRL AFabrica)
{
    Layouts()[ALayout] = std::move(AFabrica);
}

// A registered factory wins over the built-in class of the same layout. The result is a copy, so a
// later registration does not change a run that already holds its factory.
TFabricaDANFeRL REVAzAZaDANFeRL::FabricaLayout(TLayoutDANFeRL ALayout)
{
    if (auto it = Layouts().find(ALayout); it != Layouts().end() && it->second)
        return it->second;
    if (ALayout == ldSimplificado)
        return TfrlDANFeRL::Fabrica<TfrlDANFeRLSimplificado>();
    if (ALayout == ldRetrato)
        return TfrlDANFeRL::Fabrica<TfrlDANFeRLRetrato>();
    if (ALayout == ldPaisagem)
        return TfrlDANFeRL::Fabrica<TfrlDANFeRLPaisagem>();
    // The three values of the enumeration have all returned by now, so this is reached just by a
    // value outside it.
    throw ZEDArEZoRadavuvir(QStringLiteral("Layout de DANFE não disponível: ")
                            + (ALayout == ldPaisagem ? QStringLiteral("Paisagem") : QStringLiteral("Retrato")));
}

// Takes a snapshot of the settings at the moment of the call. The note goes in as a pointer and
// must outlive the record. Arquivo is not filled here; ImprimirDANFEPDF adds it.
TDANFeRLParametros REVAzAZaDANFeRL::Parametros(const TNFe* ANFe) const
{
    TDANFeRLParametros p;
    // The record wants a non-const owner while this method is const, hence the cast.
    p.Owner = const_cast<REVAzAZaDANFeRL*>(this);
    p.NFe = ANFe;
    p.Logo = Logo;
    p.MarcaDagua = MarcadAgua;
    p.LarguraCodProd = LarguraCodProd;
    p.Email = Email;
    p.ResumoCanhoto = ExibirResumoCanhoto;
    p.Fax = Fax;
    p.NumCopias = NumCopias;
    p.Sistema = Sistema;
    p.Site = Site;
    p.Usuario = Usuario;
    p.PosCanhoto = PosCanhoto;
    p.FormularioContinuo = FormularioContinuo;
    p.ExpandirLogoMarca = ExpandirLogoMarca;
    p.MostrarPreview = MostrarPreview;
    p.MostrarStatus = MostrarStatus;
    p.NomeFonte = Fonte().Nome;
    p.Negrito = Fonte().Negrito;
    p.MargemSuperior = MargemSuperior;
    p.MargemInferior = MargemInferior;
    p.MargemEsquerda = MargemEsquerda;
    p.MargemDireita = MargemDireita;
    p.CasasDecimaisqCom = CasasDecimais()._qCom();
    p.CasasDecimaisvUnCom = CasasDecimais()._vUnCom();
    p.ProdutosPorPagina = ProdutosPorPagina;
    p.Impressora = Impressora;
    p.TamanhoFonte_RazaoSocial = Fonte().TamanhoFonte_RazaoSocial;
    p.ExibirEAN = ExibirEAN();
    p.ProtocoloNFe = ProtocoloNFe;
    p.ResumoCanhoto_Texto = ExibirResumoCanhoto_Texto;
    // Read anew for each note, which is how ImprimirDANFECancelado reaches the layouts by changing
    // just the field.
    p.NFeCancelada = NFeCancelada;
    p.ImprimirDetalhamentoEspecifico = ImprimirDetalhamentoEspecifico;
    p.ImprimirDescPorc = ImprimirDescPorc;
    p.ImprimeNomeFantasia = ImprimeNomeFantasia;
    p.ImprimirTotalLiquido = ImprimirTotalLiquido;
    p.DetVeiculos = DetVeiculos;
    p.DetMedicamentos = DetMedicamentos;
    p.DetArmamentos = DetArmamentos;
    p.DetCombustiveis = DetCombustiveis;
    p.QuebraLinhaEmDetalhamentoEspecifico = QuebraLinhaEmDetalhamentoEspecifico;
    p.CasasDecimaisFormato = CasasDecimais().Formato;
    p.CasasDecimais_Mask_qCom = CasasDecimais()._Mask_qCom;
    p.CasasDecimais_Mask_vUnCom = CasasDecimais()._Mask_vUnCom;
    p.ExibeCampoFatura = ExibeCampoFatura;
    p.MostraDadosISSQN = MostraDadosISSQN;
    p.AltLinhaComun = AltLinhaComun;
    p.EspacoEntreProdutos = EspacoEntreProdutos;
    p.AlternaCoresProdutos = AlternaCoresProdutos;
    p.CorDestaqueProdutos = CorDestaqueProdutos;
    p.ImprimirDadosDocReferenciados = ImprimirDadosDocReferenciados;
    p.TamanhoLogoHeight = TamanhoLogoHeight;
    p.TamanhoLogoWidth = TamanhoLogoWidth;
    p.RecuoEndereco = RecuoEndereco;
    p.RecuoEmpresa = RecuoEmpresa;
    p.LogoemCima = LogoemCima;
    p.TamanhoFonteEndereco = TamanhoFonteEndereco;
    p.RecuoLogo = RecuoLogo;
    return p;
}

// A given note stands alone; null means all loaded notes. Without a linked component the list is
// empty and the callers' loops do nothing. The pointers lead into the component's collection, so
// it must not change while they are in use.
std::vector<const TNFe*> REVAzAZaDANFeRL::NotasDe(const TNFe* NFE) const
{
    if (NFE)
        return {NFE};
    std::vector<const TNFe*> notas;
    if (REVAzAZa* nfe = ZUZuNFe())
        for (int i = 0; i < nfe->NotasFiscais().Count(); ++i)
            notas.push_back(&nfe->NotasFiscais().Items(i).NFe);
    return notas;
}

void REVAzAZaDANFeRL::ImprimirDANFE(const TNFe* NFE)
{
    // Fetched before the notes, so a layout that cannot be had fails before anything is printed.
    const TFabricaDANFeRL layout = FabricaLayout(LayoutDe(TipoDANFE));
    const std::vector<const TNFe*> notas = NotasDe(NFE);
    // One list serves all notes of the run, and the flag beside it is true just for the last note:
    // three notes give false, false, true.
    TListaDANFeRL lista;
    for (size_t i = 0; i < notas.size(); ++i)
        TfrlDANFeRL::Imprimir(layout, Parametros(notas[i]), i + 1 == notas.size(), lista);
}

void REVAzAZaDANFeRL::ImprimirDANFECancelado(const TNFe* NFE)
{
    // The flag holds for this print only: a later DANFE of this printer is not cancelled.
    const bool anterior = NFeCancelada;
    NFeCancelada = true;
    try {
        ImprimirDANFE(NFE);
    } catch (...) {
        // A failed print must put the flag back too, or the next ordinary DANFE would come out as
        // cancelled.
        NFeCancelada = anterior;
        throw;
    }
    NFeCancelada = anterior;
}

// No separator is put between PathPDF() and the name. An ID of "NFe123" gives "123-nfe.pdf".
QString REVAzAZaDANFeRL::NomeArquivoPDFNFe(const TNFe& ANFe) const
{
    return PathPDF() + SemTexto(ANFe.infNFe.ID, QStringLiteral("NFe")) + QStringLiteral("-nfe.pdf");
}

QString REVAzAZaDANFeRL::NomeArquivoPDFEvento(const TEventoDANFE& AEvento) const
{
    return PathPDF() + SemTexto(AEvento.InfEvento.id, QStringLiteral("ID")) + QStringLiteral("-procEventoNFe.pdf");
}

QString REVAzAZaDANFeRL::NomeArquivoPDFInutilizacao(const TInutilizacaoDANFE& AInut) const
{
    return PathPDF() + SemTexto(AInut.ID, QStringLiteral("ID")) + QStringLiteral("-procInutNFe.pdf");
}

// Writes one file per note. The name passes through SetArquivoPDF and is read back, so after the
// run ArquivoPDF() still tells the last note's file.
void REVAzAZaDANFeRL::ImprimirDANFEPDF(const TNFe* NFE)
{
    const TFabricaDANFeRL layout = FabricaLayout(LayoutDe(TipoDANFE));
    for (const TNFe* nota : NotasDe(NFE)) {
        SetArquivoPDF(NomeArquivoPDFNFe(*nota));
        TDANFeRLParametros p = Parametros(nota);
        p.Arquivo = ArquivoPDF();
        TfrlDANFeRL::SavePDF(layout, p);
    }
}

// Compares the bare keys, since the note's ID carries the "NFe" prefix and the event's key is
// compared as it stands. The first match wins; null means no loaded note has that key, and the
// reports receive that null.
const TNFe* REVAzAZaDANFeRL::NotaDoEvento(const TEventoDANFE& AEvento) const
{
    REVAzAZa* nfe = ZUZuNFe();
    if (!nfe)
        return nullptr;
    for (int i = 0; i < nfe->NotasFiscais().Count(); ++i) {
        const TNFe& nota = nfe->NotasFiscais().Items(i).NFe;
        if (SemTexto(nota.infNFe.ID, QStringLiteral("NFe")) == AEvento.InfEvento.chNFe)
            return &nota;
    }
    return nullptr;
}

// Copies each event with its reply into a record of its own, in the order of the request, so the
// reports do not read the component's types.
std::vector<TEventoDANFE> REVAzAZaDANFeRL::EventosDoComponente() const
{
    std::vector<TEventoDANFE> r;
    REVAzAZa* nfe = ZUZuNFe();
    if (!nfe)
        return r;
    const TInfEventoCollection& eventos = nfe->EventoNFe().Evento;
    for (int i = 0; i < eventos.Count(); ++i) {
        const TInfEvento& o = eventos.Items(i).InfEvento;
        const TRetInfEvento& ret = eventos.Items(i).RetInfEvento;
        TEventoDANFE e;
        e.InfEvento.id = o.id;
        e.InfEvento.tpAmb = o.tpAmb;
        e.InfEvento.CNPJ = o.CNPJ;
        e.InfEvento.cOrgao = o.cOrgao();
        e.InfEvento.chNFe = o.chNFe;
        // The moment as the event's XML carries it: the state's time.
        e.InfEvento.dhEvento = o.MomentoDoEvento();
        e.InfEvento.tpEvento = o.tpEvento;
        e.InfEvento.nSeqEvento = o.nSeqEvento;
        e.InfEvento.versaoEvento = o.versaoEvento;
        // Filled by position: the order here has to follow the order of the fields in the
        // detEvento record.
        e.InfEvento.detEvento = {o.detEvento.versao, o.detEvento.descEvento, o.detEvento.xCorrecao,
                                 o.detEvento.xCondUso(), o.detEvento.nProt, o.detEvento.xJust};
        e.RetInfEvento.tpAmb = ret.tpAmb;
        e.RetInfEvento.cStat = ret.cStat;
        e.RetInfEvento.xMotivo = ret.xMotivo;
        e.RetInfEvento.nProt = ret.nProt;
        e.RetInfEvento.dhRegEvento = ret.dhRegEvento;
        r.push_back(std::move(e));
    }
    return r;
}

// The ID of InutNFe decides the source: when it is filled, the whole record comes from there,
// otherwise from the voiding web service. The two are not mixed.
TInutilizacaoDANFE REVAzAZaDANFeRL::InutilizacaoDoComponente() const
{
    TInutilizacaoDANFE r;
    REVAzAZa* nfe = ZUZuNFe();
    if (!nfe)
        return r;
    const TinutNFe& lido = nfe->InutNFe();
    TRetInutDANFE& d = r.RetInutNFe;
    if (!lido.ID.isEmpty()) {
        const TRetInutNFe& o = lido.RetInutNFe;
        r.ID = lido.ID;
        d.tpAmb = o.tpAmb;
        d.cStat = o.cStat;
        d.xMotivo = o.xMotivo;
        d.cUF = o.cUF;
        d.ano = o.ano;
        d.Modelo = o.Modelo;
        d.Serie = o.Serie;
        d.nNFIni = o.nNFIni;
        d.nNFFin = o.nNFFin;
        // The reply may lack the reason; the request's own text then takes its place.
        d.xJust = o.xJust.isEmpty() ? lido.xJust : o.xJust;
        d.dhRecbto = o.dhRecbto;
        d.nProt = o.nProt;
        return r;
    }
    const TNFeInutilizacao& s = nfe->WebServices().Inutilizacao();
    r.ID = s.ID;
    d.tpAmb = s.TpAmb();
    d.cStat = s.cStat();
    d.xMotivo = s.xMotivo();
    d.cUF = s.cUF();
    // The record holds the year in two digits: 2024 becomes 24, and a year already given as 24
    // stays.
    d.ano = s.Ano > 2000 ? s.Ano - 2000 : s.Ano;
    d.Modelo = s.Modelo;
    d.Serie = s.Serie;
    d.nNFIni = s.NumeroInicial;
    d.nNFFin = s.NumeroFinal;
    d.xJust = s.Justificativa();
    d.dhRecbto = s.dhRecbto();
    d.nProt = s.Protocolo;
    return r;
}

void REVAzAZaDANFeRL::ImprimirEVENTO(const TNFe*)
{
    for (const TEventoDANFE& evento : EventosDoComponente())
        TfrlDANFeEventoRLRetrato::Imprimir(this, evento, Logo, MarcadAgua, NumCopias, Sistema, Usuario,
                                           MostrarPreview, Fonte().Nome, Fonte().Negrito, MargemSuperior,
                                           MargemInferior, MargemEsquerda, MargemDireita, Impressora,
                                           NotaDoEvento(evento));
}

// The name must be stored before SavePDF, because ArquivoPDF() is read among its arguments. Each
// event gets its own file.
void REVAzAZaDANFeRL::ImprimirEVENTOPDF(const TNFe*)
{
    for (const TEventoDANFE& evento : EventosDoComponente()) {
        SetArquivoPDF(NomeArquivoPDFEvento(evento));
        TfrlDANFeEventoRLRetrato::SavePDF(this, evento, Logo, MarcadAgua, ArquivoPDF(), Sistema, Usuario,
                                          Fonte().Nome, Fonte().Negrito, MargemSuperior, MargemInferior,
                                          MargemEsquerda, MargemDireita, NotaDoEvento(evento));
    }
}

// One record, so one report; unlike the event report it gets neither the watermark nor the font
// settings.
void REVAzAZaDANFeRL::ImprimirINUTILIZACAO(const TNFe*)
{
    const TInutilizacaoDANFE inut = InutilizacaoDoComponente();
    TfrmNFeDAInutRLRetrato::Imprimir(inut, Logo, NumCopias, Sistema, Usuario, MostrarPreview, MargemSuperior,
                                     MargemInferior, MargemEsquerda, MargemDireita, Impressora, nullptr);
}

void REVAzAZaDANFeRL::ImprimirINUTILIZACAOPDF(const TNFe*)
{
    const TInutilizacaoDANFE inut = InutilizacaoDoComponente();
    SetArquivoPDF(NomeArquivoPDFInutilizacao(inut));
    TfrmNFeDAInutRLRetrato::SavePDF(inut, Logo, ArquivoPDF(), Sistema, Usuario, MargemSuperior, MargemInferior,
                                    MargemEsquerda, MargemDireita, nullptr);
}
