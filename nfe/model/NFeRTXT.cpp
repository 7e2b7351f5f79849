// The NF-e TXT reader: the file's lines, the look-up of a field through the layout table,
// the conversion by kind and the records into the model.
#include "nfe/model/NFeRTXT.h"

#include <QDate>
#include <initializer_list>
#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/LayoutTXT.h"
#include "platform/Cp1252.h"
#include "platform/Exceptions.h"

namespace NFeRTXT {

// Turns a positional text file into a filled note model. CarregarArquivo cuts the file into lines;
// LerTxt then checks the heading and version, loads that version's templates and hands over the
// lines one by one. LerRegistro stores the current line and its record id, which the field
// look-ups depend on, and picks one of three record readers. Those ask for fields by name:
// RetornarConteudoTag finds the raw text by position, and LerCampo checks and converts it. File
// order matters, because detail records attach to the last item, import declaration or volume
// added before them.
const QChar Secao(0x00A7);     // "§": the start of a prepared line
const QChar Diaerese(0x00A8);  // "¨": the end of a field's name in a template

// Raises and never comes back, so a caller needs no return after it. The switch cases and
// conversions below rely on this: the code after a failed check runs only with a valid value.
[[noreturn]] void ErroCampo(const QString& campo, const QString& valor)
{
    throw EKorva(QStringLiteral("Erro ao ler o campo ") + campo + QStringLiteral(". Conteúdo inválido = ") + valor);
}

// True when the n characters from inicio are all ASCII digits. QChar::isDigit also accepts decimal
// digits of other scripts, hence the second test against 0x7F.
bool SoDigitos(const QString& s, qsizetype inicio, qsizetype n)
{
    // A range that runs past the end answers false and is never indexed, so callers can test fixed
    // positions of a short text without checking its length first.
    if (inicio + n > s.size())
        return false;
    for (qsizetype i = inicio; i < inicio + n; ++i)
        if (!s[i].isDigit() || s[i].unicode() > 0x7F)
            return false;
    return true;
}

// The comparison is exact and case-sensitive. It works on record ids because LerRegistro has
// already trimmed and upper-cased them.
bool Eh(const QString& id, std::initializer_list<const char*> ids)
{
    for (const char* i : ids)
        if (id == QLatin1String(i))
            return true;
    return false;
}

}  // namespace NFeRTXT


TNFeRTXT::TNFeRTXT(TNFe& AOwner) : NFe(AOwner) {}

// A missing or unreadable file gives false and leaves ConteudoArquivo as it was. An empty file
// gives true with no lines, and it is LerTxt that then answers false.
bool TNFeRTXT::CarregarArquivo(const QString& CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    const QString texto = DecodeUtf8OrCp1252(f.readAll());
    // The pair must come first in the alternation: with "\r" tried before "\r\n", each Windows
    // line end would count as two breaks and put an empty line between records.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    QStringList linhas = texto.split(quebra);
    // A file that ends in a line break splits into one extra empty text, which is dropped here.
    // Only one goes; further blank lines stay and are skipped later by LerRegistro because their
    // id is empty.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    ConteudoArquivo = linhas;
    return true;
}

// False means that the text is not a note in a supported version; an invalid key raises instead.
// Both are decided before the model is touched. Once the records are being read, a bad field or a
// record out of order raises and leaves the model partly filled. Nothing here empties the
// collections, so reading twice into one model appends the items again.
bool TNFeRTXT::LerTxt()
{
    if (ConteudoArquivo.isEmpty())
        return false;
    const QString& cabecalho = ConteudoArquivo.first();
    // The heading must open the first line, except when a bar follows it directly: then it may
    // stand anywhere in that line, with other text before it.
    if (!cabecalho.startsWith(QLatin1String("NOTAFISCAL")) && !cabecalho.startsWith(QLatin1String("NOTA FISCAL")) &&
        !cabecalho.contains(QLatin1String("NOTAFISCAL|")))
        return false;
    const QString segunda = ConteudoArquivo.size() > 1 ? ConteudoArquivo.at(1) : QString();
    // The offsets are fixed by the shape of record "A". In "A|4.00|NFe...", positions 2 to 5 hold
    // "4.00", position 6 is the bar and the Id starts at 7. The record must therefore be the
    // second line, with nothing in front of it.
    const QString versao = segunda.mid(2, 4);
    // The bars around the version make it match a whole entry of the list: a shortened "4.0" is
    // looked for as "|4.0|" and is not found.
    if (versao.isEmpty() || versao.contains(u'|') ||
        !QStringLiteral("|1.10|2.00|3.10|4.00|").contains(u'|' + versao + u'|'))
        return false;

    // The Id of record "A": up to the next "|" from its eighth character.
    QString id = segunda.mid(7);
    const qsizetype barra = id.indexOf(u'|');
    if (barra >= 0)
        id.truncate(barra);
    // A key there must be a whole and valid one; an Id without digits is a note still to
    // be keyed.
    static const QRegularExpression formaChave(QStringLiteral("^NFe[0-9]{44}$"));
    static const QRegularExpression algumDigito(QStringLiteral("[0-9]"));
    // A single digit is enough to require the full form: "NFe" and 44 digits that ValidarChave
    // accepts. An Id of "NFe" alone, or an empty one, passes and is stored as it is.
    if (id.contains(algumDigito) && (!formaChave.match(id).hasMatch() || !ValidarChave(id)))
        throw EKorva(QStringLiteral("Chave de acesso inválida: ") + id);

    // Templates of an earlier call must go first, since the look-up stops at the first template
    // whose record id matches and would otherwise find the old version's positions.
    LayoutArquivoTXT.clear();
    for (const QString& linha : LinhasLayoutTXT(versao)) {
        const qsizetype fim = linha.indexOf(u'>');
        // Only the text after the first ">" is kept, or the whole line when there is none, because
        // indexOf then gives -1 and the cut starts at 0. The section mark in front gives templates
        // and records the same beginning, which the look-up compares.
        LayoutArquivoTXT.append(NFeRTXT::Secao + linha.mid(fim + 1).trimmed());
    }
    NFe.infNFe.ID = id;
    // The version becomes a whole number so that the record readers can compare it exactly: "3.10"
    // gives 3 * 100 + 10 = 310 and "4.00" gives 400.
    FVersao = versao.left(1).toInt() * 100 + versao.mid(2, 2).toInt();
    NFe.infNFe.SetVersao(FVersao / 100.0);

    // Starts after the heading. The section mark and the closing bar give every line the same
    // shape, so the last field is delimited whether or not the file closed it. A line that already
    // ended in a bar only gains an empty part at its end, which shifts no position.
    for (qsizetype i = 1; i < ConteudoArquivo.size(); ++i)
        LerRegistro(NFeRTXT::Secao + ConteudoArquivo.at(i) + u'|');
    return true;
}

// Gives the index that the field has after a split at the bars, or 0 when the template lacks it.
// Zero is free for that use because part 0 is the record id. The leading bar and the closing mark
// force a whole-name match, so that vBC does not stop at vBCST. The name is upper-cased here, so
// the templates must hold upper-case names.
int TNFeRTXT::LocalizarPosicaoTAG(const QString& TAG, const QString& Linha)
{
    const QString campo = u'|' + TAG.trimmed().toUpper() + NFeRTXT::Diaerese;
    const qsizetype p = Linha.indexOf(campo);
    if (p < 0)
        return 0;
    // Counts the bars up to and including the one before the name. In "§B|CUF¨|CNF¨|" the match
    // for cNF begins at position 7, the eight characters up to there hold two bars, and the answer
    // is 2. The record "§B|35|12345678|" has "12345678" as its part 2.
    return int(Linha.left(p + 1).count(u'|'));
}

// Depends on Registro and ID, which LerRegistro must have set for the current line. The bar after
// the id keeps record "C" from taking the template of "C02". Only the first template with that id
// is consulted.
QString TNFeRTXT::RetornarConteudoTag(const QString& TAG)
{
    int posicao = 0;
    const QString modelo = NFeRTXT::Secao + ID + u'|';
    for (const QString& linha : LayoutArquivoTXT)
        if (linha.startsWith(modelo)) {
            posicao = LocalizarPosicaoTAG(TAG, linha);
            break;
        }
    // A field that the layout does not have, or a record without a template, gives back the whole
    // line. LerCampo recognises it by the section mark at its start and treats it as empty, so the
    // two methods must keep using the same mark.
    if (posicao == 0)
        return Registro;
    const QStringList partes = Registro.split(u'|');
    // A line cut short has fewer parts than its template; the fields missing at its end read as
    // empty.
    return posicao < partes.size() ? partes.at(posicao) : QString();
}

// The type inside the QVariant depends on the kind: a double for dates and times, an integer for
// tcInt and a text for the rest, decimals included. An empty or absent field is valid for every
// kind handled here: 0 for numbers and dates, an empty text otherwise. Anything malformed raises
// with the field's name.
QVariant TNFeRTXT::LerCampo(TfisTipoCampo Tipo, const QString& TAG)
{
    QString valor = RetornarConteudoTag(TAG);
    if (valor.startsWith(NFeRTXT::Secao))
        valor.clear();
    // Only leading spaces are removed. Trailing ones stay, so they remain in a text, and they make
    // a date, a time or a decimal fail its check.
    qsizetype inicio = 0;
    while (inicio < valor.size() && valor[inicio].isSpace())
        ++inicio;
    valor = valor.mid(inicio);

    switch (Tipo) {
    case tcStr:
        try {
            // An error while decoding is raised again as a field error, so the message names the
            // field and shows the raw value. ErroCampo does not return, so control cannot run on
            // into the next case.
            return DecodificarTextoXML(valor);
        } catch (const std::exception&) {
            NFeRTXT::ErroCampo(TAG, valor);
        }
    case tcEsp:
        // Delivered without decoding, unlike tcStr. It is the kind for keys and codes whose
        // characters must reach the model as written.
        return valor;
    case tcInt: {
        // The starting zero makes an empty field convert to 0 instead of failing, and does not
        // change other numbers. All characters but ASCII digits are dropped, so "01310-100" reads
        // as 1310100; a minus sign disappears in the same way.
        QString digitos = QStringLiteral("0");
        for (QChar c : valor)
            if (c.isDigit() && c.unicode() <= 0x7F)
                digitos += c;
        bool ok = false;
        const qlonglong n = digitos.toLongLong(&ok);
        // With digits alone in the text, the conversion can fail only because the number does not
        // fit in 64 bits.
        if (!ok)
            NFeRTXT::ErroCampo(TAG, valor);
        return n;
    }
    case tcDat: {
        if (valor.isEmpty())
            return 0.0;
        TDateTime d;
        // The length, the two hyphens and the digits are checked first, so the toInt calls cannot
        // fail. Whether the day exists is left to TryEncodeDate: "2024-02-30" passes the checks on
        // form and is decided there.
        if (valor.size() != 10 || valor[4] != u'-' || valor[7] != u'-' || !NFeRTXT::SoDigitos(valor, 0, 4) ||
            !NFeRTXT::SoDigitos(valor, 5, 2) || !NFeRTXT::SoDigitos(valor, 8, 2) ||
            !TryEncodeDate(valor.left(4).toInt(), valor.mid(5, 2).toInt(), valor.mid(8, 2).toInt(), d))
            NFeRTXT::ErroCampo(TAG, valor);
        return d.value();
    }
    case tcDatHor: {
        if (valor.isEmpty())
            return 0.0;
        TDateTime d, h;
        // A value of the date alone reads as midnight.
        const bool comHora = valor.size() > 10;
        // Unlike the date alone, this kind does not test the separators, only the digits at their
        // fixed positions. SoDigitos also refuses a text that is too short for them.
        if (!NFeRTXT::SoDigitos(valor, 0, 4) || !NFeRTXT::SoDigitos(valor, 5, 2) || !NFeRTXT::SoDigitos(valor, 8, 2) ||
            !TryEncodeDate(valor.left(4).toInt(), valor.mid(5, 2).toInt(), valor.mid(8, 2).toInt(), d))
            NFeRTXT::ErroCampo(TAG, valor);
        // The time takes positions 11 to 18, so a text of 11 to 18 characters is refused as
        // incomplete. What follows is not read: "2018-05-10T14:30:00-03:00" gives 14:30:00 on that
        // day, and the offset is neither applied nor kept.
        if (comHora && (!NFeRTXT::SoDigitos(valor, 11, 2) || !NFeRTXT::SoDigitos(valor, 14, 2) || !NFeRTXT::SoDigitos(valor, 17, 2) ||
                        !TryEncodeTime(valor.mid(11, 2).toInt(), valor.mid(14, 2).toInt(), valor.mid(17, 2).toInt(), 0, h)))
            NFeRTXT::ErroCampo(TAG, valor);
        // The date counts whole days and the time is a fraction of a day, so the sum holds both.
        // Without a time part h adds nothing.
        return d.value() + h.value();
    }
    case tcHor: {
        if (valor.isEmpty())
            return 0.0;
        TDateTime h;
        // The time must be exactly hh:mm:ss; "14:30" is refused for its length before a digit is
        // looked at.
        if (valor.size() != 8 || valor[2] != u':' || valor[5] != u':' || !NFeRTXT::SoDigitos(valor, 0, 2) ||
            !NFeRTXT::SoDigitos(valor, 3, 2) || !NFeRTXT::SoDigitos(valor, 6, 2) ||
            !TryEncodeTime(valor.left(2).toInt(), valor.mid(3, 2).toInt(), valor.mid(6, 2).toInt(), 0, h))
            NFeRTXT::ErroCampo(TAG, valor);
        return h.value();
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10: {
        // Unsigned, with a point or a comma as the separator.
        static const QRegularExpression numero(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
        // The zero in front turns an empty field into "0" and lets ",5" pass as "0,5". "12,50"
        // becomes "012.50". A sign gives "0-1" and is refused, and so is "1.234,56", because only
        // one separator is allowed. The five decimal kinds are treated alike: none limits or
        // rounds the decimal places.
        const QString texto = u'0' + valor;
        if (!numero.match(texto).hasMatch())
            NFeRTXT::ErroCampo(TAG, valor);
        return QString(texto).replace(u',', u'.');
    }
    default:
        return valor;
    }
}

// Goes from the text straight to Money, with no double in between, so that no binary rounding gets
// into an amount on the way.
Money TNFeRTXT::Dec(const QString& tag)
{
    const QString texto = LerCampo(tcDe10, tag).toString();
    bool ok = false;
    const Money m = Money::parse(texto, &ok);
    // LerCampo has already checked the form, so this catches what Money itself cannot take. The
    // first character is the zero that LerCampo added; it is cut off so that the message shows the
    // value as it stood in the file.
    if (!ok)
        NFeRTXT::ErroCampo(tag, texto.mid(1));
    return m;
}

// For the fields read as double: the unit prices of an item and the sugar-cane totals. It shares
// Dec's checks, comma included, because it asks for the same kind.
double TNFeRTXT::Real(const QString& tag)
{
    return LerCampo(tcDe10, tag).toString().toDouble();
}

void TNFeRTXT::ForaDeOrdem() const
{
    throw EKorva(QStringLiteral("Erro ao ler o registro ") + ID + QStringLiteral(". Registro fora de ordem."));
}

// Item records carry no item number, so they belong to the last "H" read. Before any "H" there is
// nothing to attach them to, and the reading stops with an error that names the record.
TDetCollectionItem& TNFeRTXT::UltimoItem()
{
    if (NFe.Det.Count() == 0)
        ForaDeOrdem();
    return NFe.Det.Items(NFe.Det.Count() - 1);
}

// Expects the prepared form that LerTxt builds, with the section mark in front. An unknown id
// raises nothing: it matches no branch of the reader it is sent to and is passed over.
void TNFeRTXT::LerRegistro(const QString& Registro)
{
    // The parameter hides the field of the same name, so this-> is needed. The copy must be stored
    // before a reader runs, because the look-ups work from the field.
    this->Registro = Registro;
    QString id = Registro.mid(1);
    const qsizetype barra = id.indexOf(u'|');
    if (barra >= 0)
        id.truncate(barra);
    // The id is normalised once here, so " b20a " becomes "B20A" and both the comparisons and the
    // template look-up can be exact.
    ID = id.trimmed().toUpper();
    if (ID.isEmpty() || ID == QLatin1String("A") || ID.startsWith(QLatin1String("NOTA")))
        return;
    const QChar c = ID.front();
    // The first letter decides: B to G identification and parties, H to U items and their taxes.
    // All else, V to Z included, goes to the last reader. A new record id must be added to the
    // reader of its letter, since the others never see it.
    if (c == u'B' || c == u'C' || c == u'D' || c == u'E' || c == u'F' || c == u'G')
        LerIdentificacao();
    else if (c == u'H' || (c >= u'I' && c <= u'U'))
        LerItem();
    else
        LerTotaisEResto();
}

// References to other documents are added one per record, while the parties and addresses are
// single groups that a repeated record overwrites. The tax number of a party comes in a record
// apart from its name, so one party takes several calls.
void TNFeRTXT::LerIdentificacao()
{
    TIde& ide = NFe.Ide;
    if (ID == QLatin1String("B")) {
        ide.cUF = Int(QStringLiteral("cUF"));
        ide.cNF = Int(QStringLiteral("cNF"));
        ide.natOp = Str(QStringLiteral("natOp"));
        // Up to 3.10 the payment indicator belongs to the note. From 4.00 it is read per payment,
        // in record "YA".
        if (FVersao < 400)
            ide.indPag = Cod(QStringLiteral("indPag"), StrToIndicadorPagamento);
        ide.modelo = Int(QStringLiteral("mod"));
        ide.serie = Int(QStringLiteral("serie"));
        ide.nNF = Int(QStringLiteral("nNF"));
        // Older layouts give the issue date, the exit date and the exit time as three fields. From
        // 3.10 each moment is one field, so dEmi and dSaiEnt also hold the time, and hSaiEnt is
        // left alone.
        if (FVersao < 310) {
            ide.dEmi = Dat(QStringLiteral("dEmi"));
            ide.dSaiEnt = Dat(QStringLiteral("dSaiEnt"));
            ide.hSaiEnt = Hor(QStringLiteral("hSaiEnt"));
        } else {
            ide.dEmi = DatHor(QStringLiteral("dhEmi"));
            ide.dSaiEnt = DatHor(QStringLiteral("dhSaiEnt"));
        }
        ide.tpNF = Cod(QStringLiteral("tpNF"), StrToTipoNFe);
        ide.idDest = Cod(QStringLiteral("idDest"), StrToDestinoOperacao);
        ide.cMunFG = Int(QStringLiteral("cMunFG"));
        ide.tpImp = Cod(QStringLiteral("tpImp"), StrToTipoImpressao);
        ide.tpEmis = Cod(QStringLiteral("tpEmis"), StrToTipoEmissao);
        ide.cDV = Int(QStringLiteral("cDV"));
        ide.tpAmb = Cod(QStringLiteral("tpAmb"), StrToTipoAmbiente);
        ide.finNFe = Cod(QStringLiteral("finNFe"), StrToFinalidadeNFe);
        ide.indFinal = Cod(QStringLiteral("indFinal"), StrToConsumidorFinal);
        ide.indPres = Cod(QStringLiteral("indPres"), StrToPresencaComprador);
        ide.procEmi = Cod(QStringLiteral("procEmi"), StrToProcessoEmissao);
        ide.verProc = Str(QStringLiteral("verProc"));
        ide.dhCont = DatHor(QStringLiteral("dhCont"));
        ide.xJust = Str(QStringLiteral("xJust"));
    } else if (NFeRTXT::Eh(ID, {"B13", "BA02"})) {
        // The reference has two record ids that are read alike, as have several of the records
        // below. The key is taken undecoded.
        ide.NFref.Add().refNFe = Esp(QStringLiteral("refNFe"));
    } else if (NFeRTXT::Eh(ID, {"B14", "BA03"})) {
        TRefNF& r = ide.NFref.Add().RefNF;
        r.cUF = Int(QStringLiteral("cUF"));
        r.AAMM = Esp(QStringLiteral("AAMM"));
        r.CNPJ = Esp(QStringLiteral("CNPJ"));
        r.modelo = Int(QStringLiteral("mod"));
        r.serie = Int(QStringLiteral("serie"));
        r.nNF = Int(QStringLiteral("nNF"));
    } else if (NFeRTXT::Eh(ID, {"B20A", "BA10"})) {
        // The added entry itself is kept, not just its RefNFP, because from 3.10 the same record
        // also fills refCTe, which lies beside that group.
        TNFrefCollectionItem& ref = ide.NFref.Add();
        TRefNFP& r = ref.RefNFP;
        r.cUF = Int(QStringLiteral("cUF"));
        r.AAMM = Esp(QStringLiteral("AAMM"));
        r.IE = Str(QStringLiteral("IE"));
        r.modelo = Str(QStringLiteral("mod"));
        r.serie = Int(QStringLiteral("serie"));
        r.nNF = Int(QStringLiteral("nNF"));
        if (FVersao >= 310)
            ref.refCTe = Esp(QStringLiteral("refCTe"));
    } else if (NFeRTXT::Eh(ID, {"B20D", "BA13", "B20E", "BA14"})) {
        // The producer's number comes in a record of its own and completes the last reference
        // added, so it must directly follow that one. With no reference yet the record is ignored,
        // where the item readers would raise.
        if (ide.NFref.Count() > 0) {
            const bool cnpj = NFeRTXT::Eh(ID, {"B20D", "BA13"});
            ide.NFref.Items(ide.NFref.Count() - 1).RefNFP.CNPJCPF =
                Esp(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
        }
    } else if (ID == QLatin1String("B20I")) {
        ide.NFref.Add().refCTe = Esp(QStringLiteral("refCTe"));
    } else if (NFeRTXT::Eh(ID, {"B20J", "BA20"})) {
        TRefECF& r = ide.NFref.Add().RefECF;
        r.modelo = Cod(QStringLiteral("mod"), StrToECFModRef);
        r.nECF = Str(QStringLiteral("nECF"));
        r.nCOO = Str(QStringLiteral("nCOO"));
    } else if (ID == QLatin1String("C")) {
        TEmit& e = NFe.Emit;
        e.xNome = Str(QStringLiteral("xNome"));
        e.xFant = Str(QStringLiteral("xFant"));
        e.IE = Str(QStringLiteral("IE"));
        e.IEST = Str(QStringLiteral("IEST"));
        e.IM = Str(QStringLiteral("IM"));
        e.CNAE = Str(QStringLiteral("CNAE"));
        e.CRT = Cod(QStringLiteral("CRT"), StrToCRT);
        // No layout carries a CNPJ or a CPF in "C": this empties the number of a "C02"
        // read before.
        e.CNPJCPF = Str(QStringLiteral("CNPJ"));
        if (e.CNPJCPF.isEmpty())
            e.CNPJCPF = Str(QStringLiteral("CPF"));
    } else if (NFeRTXT::Eh(ID, {"C02", "C02A"})) {
        // The first number that is not empty wins: a "C02A" after a filled "C02" changes nothing.
        // The recipient's "E02" and "E03" differ, since there the later record always overwrites.
        if (NFe.Emit.CNPJCPF.isEmpty())
            NFe.Emit.CNPJCPF = Str(ID == QLatin1String("C02") ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    } else if (NFeRTXT::Eh(ID, {"C05", "E05"})) {
        // One generic function serves both address types, which have the same field names. A field
        // added here must exist in both.
        auto endereco = [this](auto& en) {
            en.xLgr = Str(QStringLiteral("xLgr"));
            en.nro = Str(QStringLiteral("nro"));
            en.xCpl = Str(QStringLiteral("xCpl"));
            en.xBairro = Str(QStringLiteral("xBairro"));
            en.cMun = Int(QStringLiteral("cMun"));
            en.xMun = Str(QStringLiteral("xMun"));
            en.UF = Str(QStringLiteral("UF"));
            en.CEP = Int(QStringLiteral("CEP"));
            en.cPais = Int(QStringLiteral("cPais"));
            en.xPais = Str(QStringLiteral("xPais"));
            en.fone = Str(QStringLiteral("fone"));
            // An empty country code converts to 0 and stands for a domestic address. The name is
            // set along with the code, even when the file gave another name, so that the two
            // agree.
            if (en.cPais == 0) {
                en.cPais = 1058;
                en.xPais = QStringLiteral("BRASIL");
            }
        };
        if (ID == QLatin1String("C05"))
            endereco(NFe.Emit.EnderEmit);
        else
            endereco(NFe.Dest.EnderDest);
    } else if (ID == QLatin1String("D")) {
        TAvulsa& a = NFe.Avulsa;
        a.CNPJ = Str(QStringLiteral("CNPJ"));
        a.xOrgao = Str(QStringLiteral("xOrgao"));
        a.matr = Str(QStringLiteral("matr"));
        a.xAgente = Str(QStringLiteral("xAgente"));
        a.fone = Str(QStringLiteral("fone"));
        a.UF = Str(QStringLiteral("UF"));
        a.nDAR = Str(QStringLiteral("nDAR"));
        a.dEmi = Dat(QStringLiteral("dEmi"));
        a.vDAR = Dec(QStringLiteral("vDAR"));
        a.repEmi = Str(QStringLiteral("repEmi"));
        a.dPag = Dat(QStringLiteral("dPag"));
    } else if (ID == QLatin1String("E")) {
        TDest& d = NFe.Dest;
        d.xNome = Str(QStringLiteral("xNome"));
        d.indIEDest = Cod(QStringLiteral("indIEDest"), StrToindIEDest);
        d.IE = Str(QStringLiteral("IE"));
        d.ISUF = Str(QStringLiteral("ISUF"));
        d.IM = Str(QStringLiteral("IM"));
        d.Email = Str(QStringLiteral("email"));
    } else if (ID == QLatin1String("E02")) {
        NFe.Dest.CNPJCPF = Str(QStringLiteral("CNPJ"));
    } else if (ID == QLatin1String("E03")) {
        NFe.Dest.CNPJCPF = Str(QStringLiteral("CPF"));
    } else if (ID == QLatin1String("E03A")) {
        NFe.Dest.idEstrangeiro = Str(QStringLiteral("idEstrangeiro"));
    } else if (NFeRTXT::Eh(ID, {"F", "G"})) {
        auto local = [this](auto& l) {
            l.xLgr = Str(QStringLiteral("xLgr"));
            l.nro = Str(QStringLiteral("nro"));
            l.xCpl = Str(QStringLiteral("xCpl"));
            l.xBairro = Str(QStringLiteral("xBairro"));
            l.cMun = Int(QStringLiteral("cMun"));
            l.xMun = Str(QStringLiteral("xMun"));
            l.UF = Str(QStringLiteral("UF"));
        };
        if (ID == QLatin1String("F"))
            local(NFe.Retirada);
        else
            local(NFe.Entrega);
    } else if (NFeRTXT::Eh(ID, {"F02", "F02A", "G02", "G02A", "GA02", "GA03"})) {
        // The record id decides both the field to ask for and where the number goes. These six ids
        // share the same reading because only the owner of the number differs.
        const bool cnpj = NFeRTXT::Eh(ID, {"F02", "G02", "GA02"});
        const QString numero = Str(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
        // The ids that begin with "GA" must be tested before the last branch, which takes all
        // other "G" ids; otherwise the authorised parties would overwrite the delivery number.
        // Each of them adds a new entry, while pick-up and delivery have one number each.
        if (ID.startsWith(QLatin1String("F")))
            NFe.Retirada.CNPJCPF = numero;
        else if (ID.startsWith(QLatin1String("GA")))
            NFe.autXML.Add().CNPJCPF = numero;
        else
            NFe.Entrega.CNPJCPF = numero;
    }
}

// "H" opens an item, and the other records handled here fill the last one opened. Collections
// inside the item grow by one entry per record; single groups such as the fuel and the taxes are
// overwritten field by field.
void TNFeRTXT::LerItem()
{
    if (ID == QLatin1String("H")) {
        TDetCollectionItem& d = NFe.Det.Add();
        // The number comes from the position and not from the file: the count after the addition
        // is 1 for the first "H", 2 for the second, and so on.
        d.Prod.nItem = NFe.Det.Count();
        d.infAdProd = Str(QStringLiteral("infAdProd"));
        return;
    }
    if (ID == QLatin1String("I")) {
        TProd& p = UltimoItem().Prod;
        p.cProd = Str(QStringLiteral("cProd"));
        p.cEAN = Str(QStringLiteral("cEAN"));
        p.xProd = Str(QStringLiteral("xProd"));
        p.NCM = Str(QStringLiteral("NCM"));
        // From 4.00 these fields are read with the product. Before that, CEST comes only from
        // record "I05C", which is still accepted in 4.00 and then overwrites CEST, the scale
        // indicator and the maker's number.
        if (FVersao >= 400) {
            p.CEST = Str(QStringLiteral("CEST"));
            p.indEscala = Cod(QStringLiteral("indEscala"), StrToIndEscala);
            p.CNPJFab = Str(QStringLiteral("CNPJFab"));
            p.cBenef = Str(QStringLiteral("cBenef"));
        }
        p.EXTIPI = Str(QStringLiteral("EXTIPI"));
        p.CFOP = Esp(QStringLiteral("CFOP"));
        p.uCom = Str(QStringLiteral("uCom"));
        p.qCom = Dec(QStringLiteral("qCom"));
        // The two unit prices are read as double through Real, whereas the quantities and amounts
        // around them are Money.
        p.vUnCom = Real(QStringLiteral("vUnCom"));
        p.vProd = Dec(QStringLiteral("vProd"));
        p.cEANTrib = Str(QStringLiteral("cEANTrib"));
        p.uTrib = Str(QStringLiteral("uTrib"));
        p.qTrib = Dec(QStringLiteral("qTrib"));
        p.vUnTrib = Real(QStringLiteral("vUnTrib"));
        p.vFrete = Dec(QStringLiteral("vFrete"));
        p.vSeg = Dec(QStringLiteral("vSeg"));
        p.vDesc = Dec(QStringLiteral("vDesc"));
        p.vOutro = Dec(QStringLiteral("vOutro"));
        p.IndTot = Cod(QStringLiteral("indTot"), StrToIndicadorTotal);
        p.xPed = Str(QStringLiteral("xPed"));
        p.nItemPed = Str(QStringLiteral("nItemPed"));
        p.nFCI = Str(QStringLiteral("nFCI"));
    } else if (ID == QLatin1String("I05A")) {
        UltimoItem().Prod.NVE.Add().NVE = Str(QStringLiteral("NVE"));
    } else if (ID == QLatin1String("I05C")) {
        TProd& p = UltimoItem().Prod;
        p.CEST = Str(QStringLiteral("CEST"));
        if (FVersao >= 400) {
            p.indEscala = Cod(QStringLiteral("indEscala"), StrToIndEscala);
            p.CNPJFab = Str(QStringLiteral("CNPJFab"));
        }
    } else if (ID == QLatin1String("I18")) {
        TDICollectionItem& di = UltimoItem().Prod.DI.Add();
        di.nDi = Str(QStringLiteral("nDI"));
        di.dDi = Dat(QStringLiteral("dDI"));
        di.xLocDesemb = Str(QStringLiteral("xLocDesemb"));
        di.UFDesemb = Str(QStringLiteral("UFDesemb"));
        di.dDesemb = Dat(QStringLiteral("dDesemb"));
        di.tpViaTransp = Cod(QStringLiteral("tpViaTransp"), StrToTipoViaTransp);
        if (FVersao >= 310) {
            di.vAFRMM = Dec(QStringLiteral("vAFRMM"));
            di.tpIntermedio = Cod(QStringLiteral("tpIntermedio"), StrToTipoIntermedio);
            di.CNPJ = Str(QStringLiteral("CNPJ"));
            di.UFTerceiro = Str(QStringLiteral("UFTerceiro"));
        }
        di.cExportador = Str(QStringLiteral("cExportador"));
    } else if (ID == QLatin1String("I25")) {
        TDICollection& dis = UltimoItem().Prod.DI;
        // An addition needs both an item and a declaration in that same item. A declaration of the
        // previous item does not count, because the collection looked at is that of the last "H".
        if (dis.Count() == 0)
            ForaDeOrdem();
        TAdiCollectionItem& a = dis.Items(dis.Count() - 1).adi.Add();
        a.nAdicao = Int(QStringLiteral("nAdicao"));
        a.nSeqAdi = Int(QStringLiteral("nSeqAdic"));
        a.cFabricante = Str(QStringLiteral("cFabricante"));
        a.vDescDI = Dec(QStringLiteral("vDescDI"));
        a.nDraw = Str(QStringLiteral("nDraw"));
    } else if (ID == QLatin1String("I50")) {
        UltimoItem().Prod.detExport.Add().nDraw = Str(QStringLiteral("nDraw"));
    } else if (ID == QLatin1String("I52")) {
        TdetExportCollection& ex = UltimoItem().Prod.detExport;
        // "I50" creates the export entry with its drawback number and "I52" completes that same
        // entry, so the order of the two is fixed.
        if (ex.Count() == 0)
            ForaDeOrdem();
        TdetExportCollectionItem& e = ex.Items(ex.Count() - 1);
        e.nRE = Str(QStringLiteral("nRE"));
        e.chNFe = Str(QStringLiteral("chNFe"));
        e.qExport = Dec(QStringLiteral("qExport"));
    } else if (ID == QLatin1String("I80")) {
        TrastroCollectionItem& r = UltimoItem().Prod.rastro.Add();
        r.nLote = Str(QStringLiteral("nLote"));
        r.qLote = Dec(QStringLiteral("qLote"));
        r.dFab = Dat(QStringLiteral("dFab"));
        r.dVal = Dat(QStringLiteral("dVal"));
        r.cAgreg = Str(QStringLiteral("cAgreg"));
    } else if (NFeRTXT::Eh(ID, {"J", "JA"})) {
        TveicProd& v = UltimoItem().Prod.veicProd;
        v.tpOP = Cod(QStringLiteral("tpOp"), StrToTipoOperacao);
        v.chassi = Str(QStringLiteral("chassi"));
        v.cCor = Str(QStringLiteral("cCor"));
        v.xCor = Str(QStringLiteral("xCor"));
        v.pot = Str(QStringLiteral("pot"));
        v.Cilin = Str(QStringLiteral("Cilin"));
        v.pesoL = Str(QStringLiteral("pesoL"));
        v.pesoB = Str(QStringLiteral("pesoB"));
        v.nSerie = Str(QStringLiteral("nSerie"));
        v.tpComb = Str(QStringLiteral("tpComb"));
        v.nMotor = Str(QStringLiteral("nMotor"));
        v.CMT = Str(QStringLiteral("CMT"));
        v.dist = Str(QStringLiteral("dist"));
        v.anoMod = Int(QStringLiteral("anoMod"));
        v.anoFab = Int(QStringLiteral("anoFab"));
        v.tpPint = Str(QStringLiteral("tpPint"));
        v.tpVeic = Int(QStringLiteral("tpVeic"));
        v.espVeic = Int(QStringLiteral("espVeic"));
        v.VIN = Str(QStringLiteral("VIN"));
        v.condVeic = Cod(QStringLiteral("condVeic"), StrToCondicaoVeiculo);
        v.cMod = Str(QStringLiteral("cMod"));
        // The spelling may differ in case from the model's field, because the look-up upper-cases
        // the name before it searches.
        v.cCorDENATRAN = Str(QStringLiteral("cCorDenatran"));
        v.lota = Int(QStringLiteral("lota"));
        v.tpRest = Int(QStringLiteral("tpRest"));
    } else if (ID == QLatin1String("K")) {
        TmedCollectionItem& m = UltimoItem().Prod.med.Add();
        // From 4.00 the lot and its dates are no longer read here but from record "I80", into a
        // list of their own. The maximum price is read in every version.
        if (FVersao >= 400) {
            m.cProdANVISA = Str(QStringLiteral("cProdANVISA"));
        } else {
            m.nLote = Str(QStringLiteral("nLote"));
            m.qLote = Dec(QStringLiteral("qLote"));
            m.dFab = Dat(QStringLiteral("dFab"));
            m.dVal = Dat(QStringLiteral("dVal"));
        }
        m.vPMC = Dec(QStringLiteral("vPMC"));
    } else if (ID == QLatin1String("L")) {
        TarmaCollectionItem& a = UltimoItem().Prod.arma.Add();
        a.tpArma = Cod(QStringLiteral("tpArma"), StrToTipoArma);
        a.nSerie = Str(QStringLiteral("nSerie"));
        a.nCano = Str(QStringLiteral("nCano"));
        a.descr = Str(QStringLiteral("descr"));
    } else if (NFeRTXT::Eh(ID, {"L01", "LA"})) {
        TComb& c = UltimoItem().Prod.comb;
        c.cProdANP = Int(QStringLiteral("cProdANP"));
        // The gas percentages depend on the version: 4.00 splits into three what the older layouts
        // give as the single pMixGN. The set that does not apply stays untouched.
        if (FVersao >= 400) {
            c.descANP = Str(QStringLiteral("descANP"));
            c.pGLP = Dec(QStringLiteral("pGLP"));
            c.pGNn = Dec(QStringLiteral("pGNn"));
            c.pGNi = Dec(QStringLiteral("pGNi"));
            c.vPart = Dec(QStringLiteral("vPart"));
        } else {
            c.pMixGN = Dec(QStringLiteral("pMixGN"));
        }
        c.CODIF = Esp(QStringLiteral("CODIF"));
        c.qTemp = Dec(QStringLiteral("qTemp"));
        c.UFcons = Str(QStringLiteral("UFCons"));
    } else if (NFeRTXT::Eh(ID, {"L105", "LA07"})) {
        // This and the fuel records that follow fill groups inside the item's single fuel group.
        // They need an item before them, but the code does not require the main fuel record to
        // come first.
        TCIDE& c = UltimoItem().Prod.comb.CIDE;
        c.qBCProd = Dec(QStringLiteral("qBCprod"));
        c.vAliqProd = Dec(QStringLiteral("vAliqProd"));
        c.vCIDE = Dec(QStringLiteral("vCIDE"));
    } else if (NFeRTXT::Eh(ID, {"LA1", "LA11"})) {
        Tencerrante& e = UltimoItem().Prod.comb.encerrante;
        e.nBico = Int(QStringLiteral("nBico"));
        e.nBomba = Int(QStringLiteral("nBomba"));
        e.nTanque = Int(QStringLiteral("nTanque"));
        e.vEncIni = Dec(QStringLiteral("vEncIni"));
        e.vEncFin = Dec(QStringLiteral("vEncFin"));
    } else if (ID == QLatin1String("LB")) {
        UltimoItem().Prod.nRECOPI = Str(QStringLiteral("nRECOPI"));
    } else if (ID == QLatin1String("L109")) {
        TICMSComb& c = UltimoItem().Prod.comb.ICMS;
        c.vBCICMS = Dec(QStringLiteral("vBCICMS"));
        c.vICMS = Dec(QStringLiteral("vICMS"));
        c.vBCICMSST = Dec(QStringLiteral("vBCICMSST"));
        c.vICMSST = Dec(QStringLiteral("vICMSST"));
    } else if (ID == QLatin1String("L114")) {
        TICMSInter& c = UltimoItem().Prod.comb.ICMSInter;
        c.vBCICMSSTDest = Dec(QStringLiteral("vBCICMSSTDest"));
        c.vICMSSTDest = Dec(QStringLiteral("vICMSSTDest"));
    } else if (ID == QLatin1String("L117")) {
        TICMSCons& c = UltimoItem().Prod.comb.ICMSCons;
        c.vBCICMSSTCons = Dec(QStringLiteral("vBCICMSSTCons"));
        c.vICMSSTCons = Dec(QStringLiteral("vICMSSTCons"));
        c.UFcons = Str(QStringLiteral("UFcons"));
    } else if (ID == QLatin1String("M")) {
        UltimoItem().Imposto.vTotTrib = Dec(QStringLiteral("vTotTrib"));
    } else if (NFeRTXT::Eh(ID, {"N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10", "N10A", "N10B", "N10C", "N10D",
                       "N10E", "N10F", "N10G", "N10H"})) {
        // All these tax situations share one reader; their differences lie in the templates, which
        // decide the fields that each id carries.
        LerICMS();
    } else if (ID == QLatin1String("NA")) {
        TICMSUFDest& u = UltimoItem().Imposto.ICMSUFDest;
        u.vBCUFDest = Dec(QStringLiteral("vBCUFDest"));
        if (FVersao >= 400)
            u.vBCFCPUFDest = Dec(QStringLiteral("vBCFCPUFDest"));
        u.pFCPUFDest = Dec(QStringLiteral("pFCPUFDest"));
        u.vFCPUFDest = Dec(QStringLiteral("vFCPUFDest"));
        u.pICMSUFDest = Dec(QStringLiteral("pICMSUFDest"));
        u.pICMSInter = Dec(QStringLiteral("pICMSInter"));
        u.pICMSInterPart = Dec(QStringLiteral("pICMSInterPart"));
        u.vICMSUFDest = Dec(QStringLiteral("vICMSUFDest"));
        u.vICMSUFRemet = Dec(QStringLiteral("vICMSUFRemet"));
    } else if (NFeRTXT::Eh(ID, {"O", "O07", "O08", "O10", "O11"})) {
        // The group is built from up to three records: "O" for the general data, "O07" or "O08"
        // for the tax code, and "O10" or "O11" for a calculation by rate or by unit. Each touches
        // only its own fields.
        TIPI& ipi = UltimoItem().Imposto.IPI;
        if (ID == QLatin1String("O")) {
            if (FVersao <= 310)
                ipi.clEnq = Str(QStringLiteral("clEnq"));
            ipi.CNPJProd = Str(QStringLiteral("CNPJProd"));
            ipi.cSelo = Str(QStringLiteral("cSelo"));
            ipi.qSelo = Int(QStringLiteral("qSelo"));
            ipi.cEnq = Str(QStringLiteral("cEnq"));
        } else if (ID == QLatin1String("O07") || ID == QLatin1String("O08")) {
            ipi.CST = Cod(QStringLiteral("CST"), StrToCstIpi);
            if (ID == QLatin1String("O07"))
                ipi.vIPI = Dec(QStringLiteral("vIPI"));
        } else {
            if (ID == QLatin1String("O10")) {
                ipi.vBC = Dec(QStringLiteral("vBC"));
                ipi.pIPI = Dec(QStringLiteral("pIPI"));
            } else {
                ipi.qUnid = Dec(QStringLiteral("qUnid"));
                ipi.vUnid = Dec(QStringLiteral("vUnid"));
            }
            // The value of "O07" stays unless this record carries one.
            const Money v = Dec(QStringLiteral("vIPI"));
            // Zero is also what an absent field reads as, so it is taken to mean that nothing was
            // given. After an "O07" with 15.00, an "O10" without a value leaves 15.00 in place.
            if (!v.isZero())
                ipi.vIPI = v;
        }
    } else if (ID == QLatin1String("P")) {
        TII& ii = UltimoItem().Imposto.II;
        ii.vBc = Dec(QStringLiteral("vBC"));
        ii.vDespAdu = Dec(QStringLiteral("vDespAdu"));
        ii.vII = Dec(QStringLiteral("vII"));
        ii.vIOF = Dec(QStringLiteral("vIOF"));
    } else if (NFeRTXT::Eh(ID, {"Q02", "Q03", "Q04", "Q05", "Q07", "Q10"})) {
        // "Q02" to "Q05" carry the tax code. "Q07" and "Q10" do not: they complete the "Q05"
        // before them with a calculation by rate or by quantity, so they must leave the code
        // alone.
        TPIS& p = UltimoItem().Imposto.PIS;
        if (NFeRTXT::Eh(ID, {"Q02", "Q03", "Q04", "Q05"}))
            p.CST = Cod(QStringLiteral("CST"), StrToCstPis);
        if (NFeRTXT::Eh(ID, {"Q02", "Q07"})) {
            p.vBC = Dec(QStringLiteral("vBC"));
            p.pPIS = Dec(QStringLiteral("pPIS"));
        }
        if (NFeRTXT::Eh(ID, {"Q03", "Q10"})) {
            p.qBCProd = Dec(QStringLiteral("qBCProd"));
            p.vAliqProd = Dec(QStringLiteral("vAliqProd"));
        }
        // Before 3.10 "Q07" carries the value as well and replaces that of "Q05". From 3.10 it
        // must not be read there, since a field missing from the template would read as 0 and wipe
        // out the value already taken.
        if (NFeRTXT::Eh(ID, {"Q02", "Q03", "Q05"}) || (ID == QLatin1String("Q07") && FVersao < 310))
            p.vPIS = Dec(QStringLiteral("vPIS"));
    } else if (NFeRTXT::Eh(ID, {"R", "R02", "R04"})) {
        // "R" gives the value, then "R02" the base and rate or "R04" the quantity and rate. The
        // COFINS counterpart under "T" is divided in the same way.
        TPISST& p = UltimoItem().Imposto.PISST;
        if (ID == QLatin1String("R")) {
            p.vPIS = Dec(QStringLiteral("vPIS"));
        } else if (ID == QLatin1String("R02")) {
            p.vBc = Dec(QStringLiteral("vBC"));
            p.pPis = Dec(QStringLiteral("pPIS"));
        } else {
            p.qBCProd = Dec(QStringLiteral("qBCProd"));
            p.vAliqProd = Dec(QStringLiteral("vAliqProd"));
        }
    } else if (NFeRTXT::Eh(ID, {"S02", "S03", "S04", "S05", "S07", "S09"})) {
        TCOFINS& c = UltimoItem().Imposto.COFINS;
        if (NFeRTXT::Eh(ID, {"S02", "S03", "S04", "S05"}))
            c.CST = Cod(QStringLiteral("CST"), StrToCstCofins);
        // The same division as for PIS, with two differences: "S03" also reads the base, and "S07"
        // reads no value in any version.
        if (NFeRTXT::Eh(ID, {"S02", "S03", "S07"}))
            c.vBC = Dec(QStringLiteral("vBC"));
        if (NFeRTXT::Eh(ID, {"S02", "S07"}))
            c.pCOFINS = Dec(QStringLiteral("pCOFINS"));
        if (NFeRTXT::Eh(ID, {"S03", "S09"})) {
            c.qBCProd = Dec(QStringLiteral("qBCProd"));
            c.vAliqProd = Dec(QStringLiteral("vAliqProd"));
        }
        if (NFeRTXT::Eh(ID, {"S02", "S03", "S05"}))
            c.vCOFINS = Dec(QStringLiteral("vCOFINS"));
    } else if (NFeRTXT::Eh(ID, {"T", "T02", "T04"})) {
        TCOFINSST& c = UltimoItem().Imposto.COFINSST;
        if (ID == QLatin1String("T")) {
            c.vCOFINS = Dec(QStringLiteral("vCOFINS"));
        } else if (ID == QLatin1String("T02")) {
            c.vBC = Dec(QStringLiteral("vBC"));
            c.pCOFINS = Dec(QStringLiteral("pCOFINS"));
        } else {
            c.qBCProd = Dec(QStringLiteral("qBCProd"));
            c.vAliqProd = Dec(QStringLiteral("vAliqProd"));
        }
    } else if (ID == QLatin1String("U")) {
        TISSQN& s = UltimoItem().Imposto.ISSQN;
        s.vBC = Dec(QStringLiteral("vBC"));
        s.vAliq = Dec(QStringLiteral("vAliq"));
        s.vISSQN = Dec(QStringLiteral("vISSQN"));
        s.cMunFG = Int(QStringLiteral("cMunFG"));
        s.cListServ = Str(QStringLiteral("cListServ"));
        s.vDeducao = Dec(QStringLiteral("vDeducao"));
        s.vOutro = Dec(QStringLiteral("vOutro"));
        s.vDescIncond = Dec(QStringLiteral("vDescIncond"));
        s.vDescCond = Dec(QStringLiteral("vDescCond"));
        s.vISSRet = Dec(QStringLiteral("vISSRet"));
        s.indISS = Cod(QStringLiteral("indISS"), StrToindISS);
        s.cServico = Str(QStringLiteral("cServico"));
        s.cMun = Int(QStringLiteral("cMun"));
        s.cPais = Int(QStringLiteral("cPais"));
        s.nProcesso = Str(QStringLiteral("nProcesso"));
        s.indIncentivo = Cod(QStringLiteral("indIncentivo"), StrToindIncentivo);
        s.cSitTrib = Cod(QStringLiteral("cSitTrib"), StrToISSQNcSitTrib);
    } else if (ID == QLatin1String("UA")) {
        // The returned-goods data sits on the item itself and not in its tax group.
        TDetCollectionItem& d = UltimoItem();
        d.pDevol = Dec(QStringLiteral("pDevol"));
        d.vIPIDevol = Dec(QStringLiteral("vIPIDevol"));
    }
}

// Asks for every field whatever the record, and lets the template decide: amounts that the
// record's layout lacks become 0. Each call therefore rewrites the whole group, and a second ICMS
// record for an item replaces the first instead of adding to it.
void TNFeRTXT::LerICMS()
{
    TICMS& i = UltimoItem().Imposto.ICMS;
    i.orig = Cod(QStringLiteral("orig"), StrToOrigemMercadoria);
    i.CST = Cod(QStringLiteral("CST"), StrToCSTIcms);
    // The partition and the ICMS withheld before have their own codes in the model.
    if (ID == QLatin1String("N10A")) {
        // "N10A" uses the ordinary codes 10 and 90, so the record id is the only sign of the
        // partition. The change must be made while ID still names this record; other codes stay as
        // read.
        if (i.CST == cst10)
            i.CST = cstPart10;
        else if (i.CST == cst90)
            i.CST = cstPart90;
    } else if (ID == QLatin1String("N10B")) {
        // The same idea for "N10B": 41 and 60 become the model's separate codes, which keeps them
        // apart from a plain 41 or 60 read from other records.
        if (i.CST == cst41)
            i.CST = cstRep41;
        else if (i.CST == cst60)
            i.CST = cstRep60;
    }
    i.CSOSN = Cod(QStringLiteral("CSOSN"), StrToCSOSNIcms);
    i.modBC = Cod(QStringLiteral("modBC"), StrToDeterminacaoBaseIcms);
    i.pRedBC = Dec(QStringLiteral("pRedBC"));
    i.vBC = Dec(QStringLiteral("vBC"));
    i.pICMS = Dec(QStringLiteral("pICMS"));
    i.vICMS = Dec(QStringLiteral("vICMS"));
    i.modBCST = Cod(QStringLiteral("modBCST"), StrToDeterminacaoBaseIcmsST);
    i.pMVAST = Dec(QStringLiteral("pMVAST"));
    i.pRedBCST = Dec(QStringLiteral("pRedBCST"));
    i.vBCST = Dec(QStringLiteral("vBCST"));
    i.pICMSST = Dec(QStringLiteral("pICMSST"));
    i.vICMSST = Dec(QStringLiteral("vICMSST"));
    i.UFST = Str(QStringLiteral("UFST"));
    i.pBCOp = Dec(QStringLiteral("pBCOp"));
    i.vBCSTRet = Dec(QStringLiteral("vBCSTRet"));
    i.vICMSSTRet = Dec(QStringLiteral("vICMSSTRet"));
    i.motDesICMS = Cod(QStringLiteral("motDesICMS"), StrToMotivoDesoneracaoICMS);
    i.pCredSN = Dec(QStringLiteral("pCredSN"));
    i.vCredICMSSN = Dec(QStringLiteral("vCredICMSSN"));
    i.vBCSTDest = Dec(QStringLiteral("vBCSTDest"));
    i.vICMSSTDest = Dec(QStringLiteral("vICMSSTDest"));
    i.vICMSDeson = Dec(QStringLiteral("vICMSDeson"));
    i.vICMSOp = Dec(QStringLiteral("vICMSOp"));
    i.pDif = Dec(QStringLiteral("pDif"));
    i.vICMSDif = Dec(QStringLiteral("vICMSDif"));
    // The poverty-fund and effective-tax fields are asked for only from 4.00. In older versions
    // they keep what the model held, instead of being set to 0 like the fields above.
    if (FVersao >= 400) {
        i.pFCP = Dec(QStringLiteral("pFCP"));
        i.vFCP = Dec(QStringLiteral("vFCP"));
        i.vBCFCP = Dec(QStringLiteral("vBCFCP"));
        i.vBCFCPST = Dec(QStringLiteral("vBCFCPST"));
        i.pFCPST = Dec(QStringLiteral("pFCPST"));
        i.vFCPST = Dec(QStringLiteral("vFCPST"));
        i.pST = Dec(QStringLiteral("pST"));
        i.vBCFCPSTRet = Dec(QStringLiteral("vBCFCPSTRet"));
        i.pFCPSTRet = Dec(QStringLiteral("pFCPSTRet"));
        i.vFCPSTRet = Dec(QStringLiteral("vFCPSTRet"));
        i.pRedBCEfet = Dec(QStringLiteral("pRedBCEfet"));
        i.vBCEfet = Dec(QStringLiteral("vBCEfet"));
        i.pICMSEfet = Dec(QStringLiteral("pICMSEfet"));
        i.vICMSEfet = Dec(QStringLiteral("vICMSEfet"));
    }
}

// Takes what belongs to the note as a whole: totals, transport, billing, payments and additional
// data. Lists get one entry per record; the other groups are single, so a repeated record
// overwrites them.
void TNFeRTXT::LerTotaisEResto()
{
    if (ID == QLatin1String("W02")) {
        // This record rewrites the three interstate totals too, with 0 where its template lacks
        // them. The "W04" records that supply them separately must therefore come after it.
        TICMSTot& t = NFe.Total.ICMSTot;
        t.vBC = Dec(QStringLiteral("vBC"));
        t.vICMS = Dec(QStringLiteral("vICMS"));
        t.vICMSDeson = Dec(QStringLiteral("vICMSDeson"));
        t.vFCP = Dec(QStringLiteral("vFCP"));
        t.vFCPUFDest = Dec(QStringLiteral("vFCPUFDest"));
        t.vICMSUFDest = Dec(QStringLiteral("vICMSUFDest"));
        t.vICMSUFRemet = Dec(QStringLiteral("vICMSUFRemet"));
        t.vBCST = Dec(QStringLiteral("vBCST"));
        t.vST = Dec(QStringLiteral("vST"));
        t.vFCPST = Dec(QStringLiteral("vFCPST"));
        t.vFCPSTRet = Dec(QStringLiteral("vFCPSTRet"));
        t.vProd = Dec(QStringLiteral("vProd"));
        t.vFrete = Dec(QStringLiteral("vFrete"));
        t.vSeg = Dec(QStringLiteral("vSeg"));
        t.vDesc = Dec(QStringLiteral("vDesc"));
        t.vII = Dec(QStringLiteral("vII"));
        t.vIPI = Dec(QStringLiteral("vIPI"));
        t.vIPIDevol = Dec(QStringLiteral("vIPIDevol"));
        t.vPIS = Dec(QStringLiteral("vPIS"));
        t.vCOFINS = Dec(QStringLiteral("vCOFINS"));
        t.vOutro = Dec(QStringLiteral("vOutro"));
        t.vNF = Dec(QStringLiteral("vNF"));
        t.vTotTrib = Dec(QStringLiteral("vTotTrib"));
    } else if (ID == QLatin1String("W04C")) {
        // The three interstate totals of layout 3.10 come in three records: this one
        // carries the first alone, so the other two start again at 0 until theirs follow.
        TICMSTot& t = NFe.Total.ICMSTot;
        t.vFCPUFDest = Dec(QStringLiteral("vFCPUFDest"));
        t.vICMSUFDest = Dec(QStringLiteral("vICMSUFDest"));
        t.vICMSUFRemet = Dec(QStringLiteral("vICMSUFRemet"));
    } else if (ID == QLatin1String("W04E")) {
        // Writes its one total only. It has to follow "W04C", which would set the value back to 0.
        NFe.Total.ICMSTot.vICMSUFDest = Dec(QStringLiteral("vICMSUFDest"));
    } else if (ID == QLatin1String("W04G")) {
        NFe.Total.ICMSTot.vICMSUFRemet = Dec(QStringLiteral("vICMSUFRemet"));
    } else if (ID == QLatin1String("W17")) {
        TISSQNtot& t = NFe.Total.ISSQNtot;
        t.vServ = Dec(QStringLiteral("vServ"));
        t.vBC = Dec(QStringLiteral("vBC"));
        t.vISS = Dec(QStringLiteral("vISS"));
        t.vPIS = Dec(QStringLiteral("vPIS"));
        t.vCOFINS = Dec(QStringLiteral("vCOFINS"));
        t.dCompet = Dat(QStringLiteral("dCompet"));
        t.vDeducao = Dec(QStringLiteral("vDeducao"));
        t.vOutro = Dec(QStringLiteral("vOutro"));
        t.vDescIncond = Dec(QStringLiteral("vDescIncond"));
        t.vDescCond = Dec(QStringLiteral("vDescCond"));
        t.vISSRet = Dec(QStringLiteral("vISSRet"));
        t.cRegTrib = Cod(QStringLiteral("cRegTrib"), StrToRegTribISSQN);
    } else if (ID == QLatin1String("W23")) {
        TretTrib& t = NFe.Total.retTrib;
        t.vRetPIS = Dec(QStringLiteral("vRetPIS"));
        t.vRetCOFINS = Dec(QStringLiteral("vRetCOFINS"));
        t.vRetCSLL = Dec(QStringLiteral("vRetCSLL"));
        t.vBCIRRF = Dec(QStringLiteral("vBCIRRF"));
        t.vIRRF = Dec(QStringLiteral("vIRRF"));
        t.vBCRetPrev = Dec(QStringLiteral("vBCRetPrev"));
        t.vRetPrev = Dec(QStringLiteral("vRetPrev"));
    } else if (ID == QLatin1String("X")) {
        NFe.Transp.modFrete = Cod(QStringLiteral("modFrete"), StrToModalidadeFrete);
    } else if (ID == QLatin1String("X03")) {
        TTransporta& t = NFe.Transp.Transporta;
        t.xNome = Str(QStringLiteral("xNome"));
        t.IE = Str(QStringLiteral("IE"));
        t.xEnder = Str(QStringLiteral("xEnder"));
        t.xMun = Str(QStringLiteral("xMun"));
        t.UF = Str(QStringLiteral("UF"));
    } else if (ID == QLatin1String("X04")) {
        // "X04" and "X05" write the same field, so if both are present the later one stays, even
        // when it is empty.
        NFe.Transp.Transporta.CNPJCPF = Str(QStringLiteral("CNPJ"));
    } else if (ID == QLatin1String("X05")) {
        NFe.Transp.Transporta.CNPJCPF = Str(QStringLiteral("CPF"));
    } else if (ID == QLatin1String("X11")) {
        TretTransp& r = NFe.Transp.retTransp;
        r.vServ = Dec(QStringLiteral("vServ"));
        r.vBCRet = Dec(QStringLiteral("vBCRet"));
        r.pICMSRet = Dec(QStringLiteral("pICMSRet"));
        r.vICMSRet = Dec(QStringLiteral("vICMSRet"));
        r.CFOP = Esp(QStringLiteral("CFOP"));
        // The municipality must be a number: an empty or other text is refused with the
        // field's message.
        const QString cMun = Str(QStringLiteral("cMunFG"));
        bool ok = false;
        // Stricter than the usual integer reading, which would turn an empty text into 0 and "35x"
        // into 35. Here both are refused, as is a number too large for an int.
        const int n = cMun.trimmed().toInt(&ok);
        if (!ok)
            NFeRTXT::ErroCampo(QStringLiteral("cMunFG"), cMun);
        r.cMunFG = n;
    } else if (ID == QLatin1String("X18")) {
        TveicTransp& v = NFe.Transp.veicTransp;
        v.placa = Str(QStringLiteral("placa"));
        v.UF = Str(QStringLiteral("UF"));
        v.RNTC = Str(QStringLiteral("RNTC"));
    } else if (ID == QLatin1String("X22")) {
        TreboqueCollectionItem& r = NFe.Transp.Reboque.Add();
        r.placa = Str(QStringLiteral("placa"));
        r.UF = Str(QStringLiteral("UF"));
        r.RNTC = Str(QStringLiteral("RNTC"));
        // These two belong to the transport and not to the trailer just added. With several "X22"
        // records, the last one decides them, even when its fields are empty.
        NFe.Transp.vagao = Str(QStringLiteral("vagao"));
        NFe.Transp.balsa = Str(QStringLiteral("balsa"));
    } else if (ID == QLatin1String("X26")) {
        TVolCollectionItem& v = NFe.Transp.Vol.Add();
        v.qVol = Int(QStringLiteral("qVol"));
        v.esp = Str(QStringLiteral("esp"));
        v.marca = Str(QStringLiteral("marca"));
        v.nVol = Str(QStringLiteral("nVol"));
        v.pesoL = Dec(QStringLiteral("pesoL"));
        v.pesoB = Dec(QStringLiteral("pesoB"));
    } else if (ID == QLatin1String("X33")) {
        TVolCollection& vol = NFe.Transp.Vol;
        // A seal belongs to the last volume read, so an "X26" must come before it.
        if (vol.Count() == 0)
            ForaDeOrdem();
        vol.Items(vol.Count() - 1).Lacres.Add().nLacre = Str(QStringLiteral("nLacre"));
    } else if (ID == QLatin1String("Y02")) {
        TFat& f = NFe.Cobr.Fat;
        f.nFat = Str(QStringLiteral("nFat"));
        f.vOrig = Dec(QStringLiteral("vOrig"));
        f.vDesc = Dec(QStringLiteral("vDesc"));
        f.vLiq = Dec(QStringLiteral("vLiq"));
    } else if (ID == QLatin1String("Y07")) {
        TDupCollectionItem& d = NFe.Cobr.Dup.Add();
        d.nDup = Str(QStringLiteral("nDup"));
        d.dVenc = Dat(QStringLiteral("dVenc"));
        d.vDup = Dec(QStringLiteral("vDup"));
    } else if (ID == QLatin1String("YA")) {
        TpagCollectionItem& p = NFe.pag.Add();
        // Counterpart of the test in record "B": the indicator belongs to each payment from 4.00
        // and to the note before that.
        if (FVersao >= 400)
            p.indPag = Cod(QStringLiteral("indPag"), StrToIndicadorPagamento);
        p.tPag = Cod(QStringLiteral("tPag"), StrToFormaPagamento);
        p.vPag = Dec(QStringLiteral("vPag"));
        // The integration type is looked up under the name "card", which is what the field has to
        // be called in the template; the model's own name would not find it.
        p.tpIntegra = Cod(QStringLiteral("card"), StrTotpIntegra);
        p.CNPJ = Str(QStringLiteral("CNPJ"));
        p.tBand = Cod(QStringLiteral("tBand"), StrToBandeiraCartao);
        p.cAut = Str(QStringLiteral("cAut"));
    } else if (ID == QLatin1String("YA09")) {
        // The change is a single value on the payment collection itself, not on an entry, so it
        // needs no "YA" before it.
        NFe.pag.vTroco = Dec(QStringLiteral("vTroco"));
    } else if (ID == QLatin1String("Z")) {
        NFe.InfAdic.infAdFisco = Str(QStringLiteral("infAdFisco"));
        NFe.InfAdic.infCpl = Str(QStringLiteral("infCpl"));
    } else if (ID == QLatin1String("Z04")) {
        TobsContCollectionItem& o = NFe.InfAdic.obsCont.Add();
        o.xCampo = Str(QStringLiteral("xCampo"));
        o.xTexto = Str(QStringLiteral("xTexto"));
    } else if (ID == QLatin1String("Z07")) {
        TobsFiscoCollectionItem& o = NFe.InfAdic.obsFisco.Add();
        o.xCampo = Str(QStringLiteral("xCampo"));
        o.xTexto = Str(QStringLiteral("xTexto"));
    } else if (ID == QLatin1String("Z10")) {
        TprocRefCollectionItem& p = NFe.InfAdic.procRef.Add();
        p.nProc = Str(QStringLiteral("nProc"));
        p.indProc = Cod(QStringLiteral("indProc"), StrToIndicadorProcesso);
    } else if (ID == QLatin1String("ZA")) {
        TExporta& e = NFe.exporta;
        e.UFembarq = Str(QStringLiteral("UFembarq"));
        e.xLocEmbarq = Str(QStringLiteral("xLocEmbarq"));
        e.UFSaidaPais = Str(QStringLiteral("UFSaidaPais"));
        e.xLocExporta = Str(QStringLiteral("xLocExporta"));
        e.xLocDespacho = Str(QStringLiteral("xLocDespacho"));
    } else if (ID == QLatin1String("ZB")) {
        NFe.compra.xNEmp = Str(QStringLiteral("xNEmp"));
        NFe.compra.xPed = Str(QStringLiteral("xPed"));
        NFe.compra.xCont = Str(QStringLiteral("xCont"));
    } else if (ID == QLatin1String("ZC")) {
        TCana& c = NFe.cana;
        c.safra = Str(QStringLiteral("safra"));
        c.ref = Str(QStringLiteral("ref"));
        // The three cane totals are read as double, while the amounts below and the daily
        // quantities are Money.
        c.qTotMes = Real(QStringLiteral("qTotMes"));
        c.qTotAnt = Real(QStringLiteral("qTotAnt"));
        c.qTotGer = Real(QStringLiteral("qTotGer"));
        c.vFor = Dec(QStringLiteral("vFor"));
        c.vTotDed = Dec(QStringLiteral("vTotDed"));
        c.vLiqFor = Dec(QStringLiteral("vLiqFor"));
    } else if (ID == QLatin1String("ZC04")) {
        // Each daily supply, like each deduction in "ZC10", is an entry of its own in the cane
        // group. Neither needs the "ZC" record to come first.
        TForDiaCollectionItem& f = NFe.cana.fordia.Add();
        f.dia = Int(QStringLiteral("dia"));
        f.qtde = Dec(QStringLiteral("qtde"));
    } else if (ID == QLatin1String("ZC10")) {
        TDeducCollectionItem& d = NFe.cana.deduc.Add();
        d.xDed = Str(QStringLiteral("xDed"));
        d.vDed = Dec(QStringLiteral("vDed"));
    }
}
