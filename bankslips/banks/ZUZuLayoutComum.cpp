/*
 * Holds the shared steps by which bank layouts build remittance lines and read return lines:
 * fixed-position fields, lookups between codes and occurrence types, check digits and limits that
 * stop a value from being cut in silence. Field positions count from 1, as in the CNAB layouts. A
 * lookup that takes two tables asks the bank's own first and the common one after it. The readers
 * of rejection reasons describe a reason by the occurrence type already stored in the title, so
 * that type has to be set before they run. Two helpers carry state between calls: one holds the
 * current text block, the other the base year for short years.
 */
#include "bankslips/banks/ZUZuLayoutComum.h"

#include <cstring>

#include "bankslips/ZUZuBoleto.h"
#include "platform/Clock.h"
#include "platform/Formats.h"

namespace ZUZuLayout {

// The trailer takes the sequence number after the last line already in the list, so it must be
// built before it is appended itself: with a header and 3 titles in the list it is numbered
// 000005.
QString Trailler400(const QStringList& remessa)
{
    FixedRecord t = RegistroCnab(400, QStringLiteral("Trailer"));
    t.literal(1, QStringLiteral("9")).blanks(2, 393).number(395, 6, int(remessa.size()) + 1);
    return t.toString();
}

// A title that is not in the list gets index 0, the same result as the first title, so the caller
// cannot tell the two cases apart.
int IndiceTitulo(TZUZuBoleto* b, TZUZuTitulo* t)
{
    const int i = b->ListadeBoletos().IndiceDe(t);
    return i < 0 ? 0 : i;
}

// Packs many short texts into one shared block instead of allocating each alone. Each returned
// string points into the block and holds a reference to it, so the block lives until the last of
// its texts is gone, even after this object has moved on to another block. One short text kept for
// long therefore keeps the whole block in memory.
QString TextosDaLeitura::operator()(QStringView texto)
{
    // An empty text takes no room in the block and leaves fUsado as it is.
    if (texto.isEmpty())
        return texto.toString();
    // Blocks of 16,384 characters; each text is followed by a null, so that it ends as a
    // string ends.
    constexpr qsizetype kBloco = 16 * 1024;
    const qsizetype precisa = texto.size() + 1;
    if (fBloco.isNull() || fUsado + precisa > fBloco.size()) {
        // Tested when the text does not fit what is left of the block. A text that needs more than
        // 4,096 characters, its null included, gets a string of its own, so the current block
        // stays in use. A block is thus given up with less than a quarter of it unused.
        if (precisa > kBloco / 4)
            return texto.toString();
        // Assigning a new block drops this object's reference to the old one; the texts cut from
        // the old block keep theirs. The contents may stay uninitialized because a string covers
        // just the part that was copied in.
        fBloco = QString(kBloco, Qt::Uninitialized);
        fUsado = 0;
    }
    // The block is written through its data pointer: the texts already handed out share
    // it, and a write through the string would give the block a copy of its own.
    QStringPrivate& dono = fBloco.data_ptr();
    char16_t* const lugar = dono.data() + fUsado;
    std::memcpy(lugar, texto.utf16(), size_t(texto.size()) * sizeof(char16_t));
    lugar[texto.size()] = u'\0';
    fUsado += precisa;
    // The QStringPrivate built below takes over a reference without adding one. Without this call
    // the block would be freed while texts still point into it.
    dono.d_ptr()->ref();
    return QString(QStringPrivate(dono.d_ptr(), lugar, texto.size()));
}

// The default of -1 makes an unreadable bank code differ from a real bank number, so such a header
// is refused too. The message joins arquivo directly to the next word, so arquivo has to end with
// its own separator.
void ConferirBancoRetorno240(const QString& header, int numero, const QString& arquivo, const QString& nomeBanco)
{
    if (Inteiro(header, 1, 3, -1) != numero)
        RaiseBoleto(arquivo + QStringLiteral("não é um arquivo de retorno do ") + nomeBanco);
}

// Takes the payee's data from positions 53 to 57 and 59 to 70, trimmed, and the inscription from
// 19 to 32, whose width depends on the person type in position 18. The comparison itself is left
// to the bank's ValidarDadosRetorno.
void ValidarCedenteRetorno240(TZUZuBancoClass* banco, const QString& header)
{
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString inscricao = InscricaoDoArquivo(Campo(header, 19, 14), PessoaDoArquivo(Inteiro(header, 18, 1)));
    banco->ValidarDadosRetorno(Campo(header, 53, 5).trimmed(), Campo(header, 59, 12).trimmed(), inscricao);
}

// Same test as for CNAB 240, but a 400 header carries the bank code in positions 77 to 79.
void ConferirBancoRetorno400(const QString& header, int numero, const QString& arquivo, const QString& nomeBanco)
{
    if (Inteiro(header, 77, 3, -1) != numero)
        RaiseBoleto(arquivo + QStringLiteral("não é um arquivo de retorno do ") + nomeBanco);
}

// Removes the zeros that merely fill the field and keeps those that belong to the number, by
// stopping at the width of the type. For pFisica, 00001234567890 loses three zeros and becomes
// 01234567890, its own first zero kept. Types other than pFisica use 14 digits. A number that is
// still too long once a nonzero digit leads is returned at that length, not cut.
QString InscricaoDoArquivo(const QString& campo, TZUZuPessoa tipo)
{
    QString numero = ZUZu::OnlyNumber(campo);
    const int largura = tipo == pFisica ? 11 : 14;
    int zeros = 0;
    while (numero.size() - zeros > largura && numero.at(zeros) == QLatin1Char('0'))
        ++zeros;
    numero.remove(0, zeros);
    return numero;
}

// Covers the occurrences that report money received, a partial payment among them.
// OcorrenciaDeBaixa builds on this list, so a type added here also counts there as closing the
// title.
bool OcorrenciaDeLiquidacao(TZUZuTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoOnLine:
    case toRetornoLiquidadoParcialmente:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoBaixaPorTerSidoLiquidado:
    case toRetornoBaixaLiquidadoEdital:
    case toRetornoBaixaCreditoCCAtravesSispag:
    case toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp:
        return true;
    default:
        return false;
    }
}

// Tells whether the occurrence closes the title: a full settlement or one of the write-offs listed
// below.
bool OcorrenciaDeBaixa(TZUZuTipoOcorrencia tipo)
{
    // Must stand before the call below, which counts a partial payment as a settlement and would
    // report the title as closed.
    if (tipo == toRetornoLiquidadoParcialmente)
        return false;
    if (OcorrenciaDeLiquidacao(tipo))
        return true;
    switch (tipo) {
    case toRetornoBaixado:
    case toRetornoBaixaAutomatica:
    case toRetornoBaixaSimples:
    case toRetornoBaixaPorProtesto:
    case toRetornoBaixaManualConfirmada:
    case toRetornoBaixadoFrancoPagamento:
    case toRetornoBaixadoInstAgencia:
    case toRetornoBaixadoPorDevolucao:
    case toRetornoBaixadoViaArquivo:
    case toRetornoBaixaTransferenciaParaDesconto:
    case toRetornoBaixaTituloNegativadoSemProtesto:
    case toRetornoTransferenciaCarteiraBaixa:
        return true;
    default:
        return false;
    }
}

// The first matching row wins, and a row of the bank's own table hides a common row with the same
// code. proprios may be null. An unknown code becomes toRetornoOutrasOcorrencias, so the caller
// gets a usable type in every case.
TZUZuTipoOcorrencia TipoDaOcorrencia(int codigo, const TabelaOcorrencias* proprios, const TabelaOcorrencias& comuns)
{
    if (proprios)
        for (const ParOcorrencia& p : *proprios)
            if (p.codigo == codigo)
                return p.tipo;
    for (const ParOcorrencia& p : comuns)
        if (p.codigo == codigo)
            return p.tipo;
    return toRetornoOutrasOcorrencias;
}

// The reverse search, by type. Where several codes share a type, the first row gives the code, so
// the order of the rows matters. A type found in neither table yields "02", which cannot be told
// from a row that really has code 2.
QString CodigoDaOcorrencia(TZUZuTipoOcorrencia tipo, const TabelaOcorrencias* proprios,
                           const TabelaOcorrencias& comuns)
{
    if (proprios)
        for (const ParOcorrencia& p : *proprios)
            if (p.tipo == tipo)
                return ZUZu::ZeroFill(p.codigo, 2);
    for (const ParOcorrencia& p : comuns)
        if (p.tipo == tipo)
            return ZUZu::ZeroFill(p.codigo, 2);
    return QStringLiteral("02");
}

// An entry in the bank's own table wins even when its text is empty. A code missing from both
// tables gives an empty string, not an error.
QString TextoDaOcorrencia(int codigo, const TabelaTextos* proprios, const TabelaTextos& comuns)
{
    if (proprios) {
        const auto it = proprios->find(codigo);
        if (it != proprios->end())
            return it->second;
    }
    const auto it = comuns.find(codigo);
    return it != comuns.end() ? it->second : QString();
}

// Gives a reason a text even without a table or an entry: code 5 then becomes "05 - Outros
// Motivos". TextoDoMotivo is the counterpart that returns an empty string in that case.
QString MotivoOuOutros(const Motivos* tabela, int codMotivo)
{
    if (tabela) {
        const auto it = tabela->find(codMotivo);
        if (it != tabela->end())
            return it->second;
    }
    return QString::number(codMotivo).rightJustified(2, QLatin1Char('0')).left(2) + QStringLiteral(" - Outros Motivos");
}

// Builds the code without its check digit, has the digit calculated over that text and inserts it
// as the fifth character. codigoBanco must have 3 digits, because the cut after 4 characters
// counts on the bank and the currency digit 9 standing there.
QString CodigoBarrasComDigito(TZUZuBancoClass* banco, const QString& codigoBanco, TZUZuTitulo* t,
                              const QString& campoLivre, const QString& nomeBanco)
{
    // The amount goes in as cents in 10 digits: 123.45 becomes 0000012345. With 3 digits of bank,
    // 1 of currency, 4 of due-date factor and 25 of free field this makes 43, and the check digit
    // brings it to 44. rightJustified does not shorten, so a larger amount lengthens the code
    // instead of losing digits.
    const QString base = codigoBanco + QLatin1Char('9') + banco->MontarFatorVencimento(t->Vencimento())
        + QString::number(Centavos(t->ValorDocumento)).rightJustified(10, QLatin1Char('0')) + campoLivre;
    const QString codigo = base.left(4) + banco->CalcularDigitoBarras(base) + base.mid(4);
    // Checks the finished code, digit included, before anything can use it.
    ValidarCodigoBarras(codigo, nomeBanco);
    return codigo;
}

// Reads six amounts of 13 positions that lie side by side from 215 to 292, so a change in one
// start or width shifts the ones after it. The title's earlier amounts are overwritten.
void LerValoresDetalhe400(TZUZuTitulo* t, const QString& linha)
{
    t->ValorIOF = Valor(linha, 215, 13);
    t->ValorAbatimento = Valor(linha, 228, 13);
    t->ValorDesconto = Valor(linha, 241, 13);
    t->ValorRecebido = Valor(linha, 254, 13);
    t->ValorMoraJuros = Valor(linha, 267, 13);
    t->ValorOutrosCreditos = Valor(linha, 280, 13);
}

// Reads two-character reasons from 214 on; ultimaPosicao is where the last one starts, so 222
// reads five of them. The title's OcorrenciaOriginal.Tipo must already be set, as the same code
// has different texts under different occurrences. ignorarZeros is for banks where 00 means no
// reason.
void LerMotivosSegmentoT(TZUZuBancoClass* banco, TZUZuTitulo* t, const QString& linha, int ultimaPosicao,
                         bool ignorarZeros)
{
    for (int p = 214; p <= ultimaPosicao; p += 2) {
        const QString motivo = Campo(linha, p, 2);
        if (motivo.trimmed().isEmpty() || (ignorarZeros && motivo == QLatin1String("00")))
            continue;
        // Code and description are appended together, so entry i of one list belongs to entry i of
        // the other. The code is kept as read; one that is not a number is looked up as 0.
        t->MotivoRejeicaoComando.append(motivo);
        t->DescricaoMotivoRejeicaoComando.append(
            banco->CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, ZUZu::StrToIntDef(motivo, 0)));
    }
}

// Refuses a message with too many lines instead of dropping the excess, and names the document so
// the user can find it. A message with exactly maximo lines passes.
void ExigirLinhasMensagem(const TZUZuTitulo* t, int maximo)
{
    if (t->Mensagem.size() > maximo)
        RaiseBoleto(QStringLiteral("A mensagem do documento \"%1\" tem %2 linhas: o banco aceita no máximo %3 linhas.")
                        .arg(t->NumeroDocumento.trimmed())
                        .arg(t->Mensagem.size())
                        .arg(maximo));
}

// The caller counts the characters and passes the total, so it decides what is included in the
// count, such as padding or line breaks.
void ExigirCaracteresMensagem(const TZUZuTitulo* t, int caracteres, int maximo)
{
    if (caracteres > maximo)
        RaiseBoleto(QStringLiteral("A mensagem do documento \"%1\" tem %2 caracteres: o banco aceita no máximo %3 caracteres.")
                        .arg(t->NumeroDocumento.trimmed())
                        .arg(caracteres)
                        .arg(maximo));
}

// Reads five amounts of 15 positions that lie side by side from 18 to 92, then two dates of 8
// digits at 138 and 146. Amounts are overwritten each time, while the dates are replaced just when
// the line holds valid ones.
void LerValoresSegmentoU(TZUZuTitulo* t, const QString& linha)
{
    t->ValorMoraJuros = Valor(linha, 18, 15);
    t->ValorDesconto = Valor(linha, 33, 15);
    t->ValorAbatimento = Valor(linha, 48, 15);
    t->ValorIOF = Valor(linha, 63, 15);
    t->ValorRecebido = Valor(linha, 78, 15);
    const QDate ocorrencia = DataDDMMAAAA(linha, 138);
    // A zero or blank date leaves the title with the date it already had, for instance one taken
    // from another line.
    if (ocorrencia.isValid())
        t->DataOcorrencia = ocorrencia;
    const QDate credito = DataDDMMAAAA(linha, 146);
    if (credito.isValid())
        t->DataCredito = credito;
}

// ---------------------------------------------------------------------------
// Credit cooperatives (Sicredi, Uniprime, Unicred)

QString DigitosOuZero(const QString& texto)
{
    // Replaces characters one for one and removes none, so the digits keep their positions in a
    // fixed-width field: "12-3" becomes "1203".
    QString r = texto;
    for (QChar& c : r)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            c = QLatin1Char('0');
    return r;
}

// Turns a formatted number into its value and refuses it when it has more significant digits than
// the field. "000.123" with width 3 gives 123, as leading zeros do not count. A text without
// digits gives 0. toLongLong returns 0 on overflow, so largura should not exceed 18.
int64_t NumeroSemPerda(const QString& texto, int largura, const QString& descricao, const QString& nomeBanco)
{
    QString digitos = ZUZu::OnlyNumber(texto);
    // Stops at one digit, so a number made up of zeros stays "0".
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    if (digitos.size() > largura)
        RaiseBoleto(QStringLiteral("%1 \"%2\" tem mais de %3 dígitos e não cabe no arquivo do %4.")
                        .arg(descricao, texto).arg(largura).arg(nomeBanco));
    return digitos.isEmpty() ? 0 : digitos.toLongLong();
}

// Fits a text to an exact width and gives up nothing but zeros: with width 5, "123" becomes
// "00123" and "0012345" becomes "12345", while "1012345" is refused. The part that is kept is not
// checked for digits.
QString UltimosSemPerda(const QString& texto, int largura, const QString& descricao, const QString& nomeBanco)
{
    if (texto.size() <= largura)
        return texto.rightJustified(largura, QLatin1Char('0'));
    const QString fora = texto.left(texto.size() - largura);
    for (QChar c : fora)
        if (c != QLatin1Char('0'))
            RaiseBoleto(QStringLiteral("%1 \"%2\" tem mais de %3 dígitos e não cabe no código de barras do %4.")
                            .arg(descricao, texto).arg(largura).arg(nomeBanco));
    return texto.right(largura);
}

// Fills the two reason lists from a 400 detail line and leaves at least one entry in each. cod is
// the numeric occurrence code of the line; the descriptions also depend on
// OcorrenciaOriginal.Tipo, so the caller sets that first.
void LerMotivosDetalhe400(TZUZuBancoClass* banco, TZUZuTitulo* t, const QString& linha, int cod)
{
    auto adicionar = [banco, t](const QString& motivo, int codigo) {
        t->MotivoRejeicaoComando.append(motivo);
        t->DescricaoMotivoRejeicaoComando.append(banco->CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, codigo));
    };
    // Occurrence 19 has its answer in one character at position 295 and not in the pairs from 319,
    // so it is handled apart and returns. The character is stored as read.
    if (cod == 19) {
        const QString ch = Campo(linha, 295, 1);
        t->MotivoRejeicaoComando.append(ch);
        t->DescricaoMotivoRejeicaoComando.append(ch == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                          : QStringLiteral("D - Desprezado"));
        return;
    }
    // Five two-digit reasons fill positions 319 to 328. The first is treated apart because it may
    // be reported when zero; the later ones count just when they are not zero.
    for (int k = 0; k < 5; ++k) {
        const QString motivo = Campo(linha, 319 + 2 * k, 2);
        const int m = ZUZu::StrToIntStrict(motivo);
        if (k == 0) {
            // For these occurrence codes 00 is looked up like any other reason; for the others a
            // zero means there is none. With cod 6 and 0015000000 the title gets reasons 00 and
            // 15; with cod 14 and ten zeros it gets a single 00, "Sem Motivo".
            if (cod == 2 || cod == 6 || cod == 9 || cod == 10 || cod == 15 || cod == 17 || m != 0) {
                adicionar(motivo, m);
            } else {
                t->MotivoRejeicaoComando.append(QStringLiteral("00"));
                t->DescricaoMotivoRejeicaoComando.append(QStringLiteral("Sem Motivo"));
            }
        } else if (m != 0) {
            adicionar(motivo, m);
        }
    }
}

// Removes filling zeros down to tamanho and no further, so zeros that belong to the number remain:
// 00001234567 with size 8 gives 01234567. A longer number with a nonzero first digit is returned
// whole, and the caller has to expect that.
QString NossoNumeroDoRetorno(const QString& campo, int tamanho)
{
    QString digitos = ZUZu::OnlyNumber(campo);
    while (digitos.size() > tamanho && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    return digitos;
}

// Tests whether the field is a number followed by its check digit. The digit is calculated from
// the title, so the number must be placed in it first. True leaves the number there; a digit that
// does not match puts the earlier one back, so the caller can try another form of the field.
bool LerNossoNumeroComDigito(TZUZuBancoClass* banco, TZUZuTitulo* t, const QString& campo)
{
    const QString texto = campo.trimmed();
    const QString numero = texto.left(texto.size() - 1);
    // At least one digit must stand before the check digit. The last character is not tested for
    // being a digit, because some banks use a letter there.
    if (texto.size() < 2 || ZUZu::OnlyNumber(numero) != numero)
        return false;
    const QString antes = t->NossoNumero();
    try {
        t->setNossoNumero(numero);
    } catch (const EZUZuBoletoException&) {
        return false;  // more digits than the title holds: not this form
    }
    if (banco->CalcularDigitoVerificador(t) == texto.right(1))
        return true;
    // Undoes the trial; without it the title would keep a number that failed its own check digit.
    t->setNossoNumero(antes);
    return false;
}

// (end of the credit cooperatives' helpers)

}  // namespace ZUZuLayout

// ---------------------------------------------------------------------------
// Caixa (both arrangements) and Mercantil

namespace ZUZuLayout {

// An unknown code gives toTipoOcorrenciaNenhum, unlike TipoDaOcorrencia, which gives the type for
// other occurrences. Rows are matched here whether or not volta is set.
TZUZuTipoOcorrencia TipoDoCodigo(const TabelaRetorno& tabela, int codigo)
{
    for (const LinhaRetorno& l : tabela)
        if (l.codigo == codigo)
            return l.tipo;
    return toTipoOcorrenciaNenhum;
}

// Several codes may lead to one type; the row with volta set is the one that stands for the type
// on the way back. A type without such a row gives an empty string, so the caller can tell that
// there is no code.
QString CodigoDoTipo(const TabelaRetorno& tabela, TZUZuTipoOcorrencia tipo)
{
    for (const LinhaRetorno& l : tabela)
        if (l.volta && l.tipo == tipo)
            return ZUZu::ZeroFill(l.codigo, 2);
    return QString();
}

// Picks its row by the same rule as CodigoDoTipo, so code and text for a type come from the same
// row.
QString DescricaoDoTipo(const TabelaRetorno& tabela, TZUZuTipoOcorrencia tipo)
{
    for (const LinhaRetorno& l : tabela)
        if (l.volta && l.tipo == tipo)
            return l.texto;
    return QString();
}

// A missing table and a missing entry both give an empty string, which leaves the wording of the
// fallback to the bank class.
QString TextoDoMotivo(const Motivos* tabela, int codMotivo)
{
    if (!tabela)
        return QString();
    const auto it = tabela->find(codMotivo);
    return it != tabela->end() ? it->second : QString();
}

// Uses the remainder itself as the digit, not 11 minus the remainder, and writes 10 as 0 to keep
// it to one character. The calculator belongs to the caller and holds these multipliers
// afterwards.
QString DigitoRestoModulo11(TZUZuCalcDigito& modulo, const QString& digitos)
{
    // The standard settings come first, so that the multipliers set below are applied on top of
    // them and not replaced by them.
    modulo.CalculoPadrao();
    modulo.MultiplicadorInicial = 9;
    modulo.MultiplicadorFinal = 2;
    modulo.Documento = digitos;
    modulo.Calcular();
    return modulo.ModuloFinal == 10 ? QStringLiteral("0") : QString::number(modulo.ModuloFinal);
}

// Takes the calculator's finished digit, where DigitoRestoModulo11 takes the bare remainder.
// multiplicadorAtual sets the weight at which the calculation starts, and is assigned after
// CalculoPadrao so that it stays in force.
QString DigitoModulo11Padrao(TZUZuCalcDigito& modulo, const QString& digitos, int multiplicadorAtual)
{
    modulo.CalculoPadrao();
    modulo.MultiplicadorAtual = multiplicadorAtual;
    modulo.Documento = digitos;
    modulo.Calcular();
    return QString::number(modulo.DigitoFinal);
}

// Lets an agency or account from the file match the payee's by plain comparison when they differ
// just in leading zeros. File "1234" and payee "01234" give "01234"; with payee "51234" the file's
// value is returned, so a real difference stays visible.
QString AgenciaComoCedente(const QString& doArquivo, const QString& doCedente)
{
    const QString cedente = ZUZu::OnlyNumber(doCedente);
    if (doArquivo.isEmpty() || cedente.size() <= doArquivo.size() || !cedente.endsWith(doArquivo))
        return doArquivo;
    // A nonzero digit in the extra front part means that they are different numbers that happen to
    // end alike.
    for (QChar c : QStringView(cedente).left(cedente.size() - doArquivo.size()))
        if (c != QLatin1Char('0'))
            return doArquivo;
    return cedente;
}

// PercentualMulta holds an amount when MultaValorFixo is set and a percentage otherwise. For a
// value of 2 on a title of 150.00, the fixed fine is 200 cents and the percentage gives 300. Zero
// or less means no fine.
int64_t MultaEmCentavos(const TZUZuTitulo* t)
{
    if (t->PercentualMulta <= 0)
        return 0;
    const Money multa = Money::fromDouble(t->PercentualMulta);
    return Centavos(t->MultaValorFixo ? multa : t->ValorDocumento.percent(multa));
}

// Compares without leading zeros, so "00123" equals "123", and a number made up of zeros equals an
// empty one. Other characters count as they stand.
bool MesmoNumero(const QString& a, const QString& b)
{
    // The lambda returns a view into its argument and not a copy, so the parameter must remain a
    // reference: a copy would be gone when the view is compared.
    auto semZeros = [](const QString& n) {
        qsizetype i = 0;
        while (i < n.size() && n.at(i) == QLatin1Char('0'))
            ++i;
        return QStringView(n).mid(i);
    };
    return semZeros(a) == semZeros(b);
}

// Deduces a type when the title has a discount amount but none was chosen: with a valid date it is
// a fixed value up to that date, without one a value per running day of anticipation. A type that
// was set, or a title without a positive discount, is left alone.
TZUZuTipoDesconto TipoDoDesconto(const TZUZuTitulo* t)
{
    if (t->TipoDesconto != tdNaoConcederDesconto || !Positivo(t->ValorDesconto))
        return t->TipoDesconto;
    return t->DataDesconto.isValid() ? tdValorFixoAteDataInformada : tdValorAntecipacaoDiaCorrido;
}

// Deduces a protest instruction from the dates when no code was chosen. The protest date must be
// later than the due date; on the same day the title keeps cnNenhum. The kind of days in the title
// then decides between working and running days.
TZUZuCodigoNegativacao NegativacaoDoTitulo(const TZUZuTitulo* t)
{
    if (t->CodigoNegativacao != cnNenhum || !t->DataProtesto().isValid() || !t->Vencimento().isValid()
        || t->DataProtesto() <= t->Vencimento())
        return t->CodigoNegativacao;
    return t->TipoDiasProtesto() == diUteis ? cnProtestarUteis : cnProtestarCorrido;
}

// Gives the fine as a pair whose first member says that the second is an amount in cents;
// otherwise the second is a percentage in hundredths. The fixed-value flag is tested first and
// outweighs CodigoMulta. For 2 percent on 150.00, cmPercentual gives {false, 200} and the other
// codes {true, 300}.
MultaComCodigo MultaPorCodigo(const TZUZuTitulo* t)
{
    if (t->MultaValorFixo)
        return {true, MultaEmCentavos(t)};
    if (t->CodigoMulta == cmPercentual)
        return {false, t->PercentualMulta > 0 ? Centesimos(t->PercentualMulta) : 0};
    return {true, MultaEmCentavos(t)};
}

// Stops a fixed fine from being written as a percentage, where 5.00 in money would be read as 5
// percent. A fixed fine of zero passes, since there is nothing to misread.
void ExigirMultaPercentual(const TZUZuTitulo* t, int cnab, const QString& nomeBanco)
{
    if (t->PercentualMulta > 0 && t->MultaValorFixo)
        RaiseBoleto(QStringLiteral("A multa do título %1 é um valor fixo (%2); o arquivo CNAB%3 do %4 recebe a multa "
                                   "só em percentual do valor do título. Informe a multa em percentual.")
                        .arg(t->NossoNumero(), ZUZu::FormatMoney(Money::fromDouble(t->PercentualMulta)))
                        .arg(cnab)
                        .arg(nomeBanco));
}

}  // namespace ZUZuLayout

// ---------------------------------------------------------------------------
// Fields of return lines read in place

namespace ZUZuLayout {

// Reads a signed whole number from a field, with blanks allowed at both ends: "  -0012 " gives
// -12. False means the field is blank, outside the line or not a number, and valor then keeps what
// it held, so the caller can set a default beforehand.
bool NumeroNoCampo(const QString& linha, int pos, int len, int64_t& valor)
{
    // Read in place: every amount and date of a return passes here.
    const qsizetype tamanho = linha.size();
    // Clips the field to the line, so a short line is read as far as it goes and the loops below
    // cannot leave the text.
    qsizetype a = qMax<qsizetype>(0, pos - 1);
    qsizetype b = qMin<qsizetype>(tamanho, qsizetype(pos - 1) + len);
    if (len <= 0 || a >= b)
        return false;
    const char16_t* const c = QStringView(linha).utf16();
    const auto branco = [](char16_t u) { return u == u' ' || (u >= u'\t' && u <= u'\r') || (u >= 0x80 && QChar(u).isSpace()); };
    while (a < b && branco(c[a]))
        ++a;
    while (b > a && branco(c[b - 1]))
        --b;
    bool negativo = false;
    if (a < b && (c[a] == u'-' || c[a] == u'+')) {
        negativo = c[a] == u'-';
        ++a;
    }
    // Eighteen digits fit in int64_t whatever they are, so the loop needs no overflow test.
    // Leading zeros count towards the limit. A sign with nothing after it is refused here as well.
    if (a >= b || b - a > 18)
        return false;
    int64_t n = 0;
    for (qsizetype i = a; i < b; ++i) {
        // The subtraction is unsigned: a character below '0' wraps round to a large number, so the
        // one comparison with 9 rejects both sides.
        const unsigned d = unsigned(c[i]) - u'0';
        if (d > 9)
            return false;
        n = n * 10 + d;
    }
    valor = negativo ? -n : n;
    return true;
}

// Works out the first year that a two-digit year may mean, once per object, so that one file is
// read by the same rule throughout. In 2025 with a window of 50 it is 1975, covering 1975 to 2074;
// with a window of 0 it is 2000, the start of the current century.
DatasDoArquivo::DatasDoArquivo()
{
    const int janela = CurrentFormatSettings().TwoDigitYearCenturyWindow;
    const int ano = Clock::Today().year();
    fBaseSeculo = janela <= 0 ? ano / 100 * 100 : ano - janela;
}

namespace {

// The digits of a date part; -1 when it holds anything else. Blanks may stand only
// before the day, as they may only at the start of a date's text.
int ParteDaData(const QString& linha, int pos, int len, int* digitos, bool primeira)
{
    // A position past the end of the line gives an empty view, which is reported below as -1. A
    // part that is cut short by the end of the line is read with the digits that remain.
    QStringView v = QStringView(linha).mid(pos - 1, len);
    while (primeira && !v.isEmpty() && v.front() == QLatin1Char(' '))
        v = v.mid(1);
    if (v.isEmpty())
        return -1;
    int n = 0;
    for (QChar c : v) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    *digitos = int(v.size());
    return n;
}

}  // namespace

// Takes the position of each part separately, so it serves any order of day, month and year. It
// returns an invalid date for blanks, zeros, stray characters and days that do not exist, such as
// 31 in a month of 30.
QDate DatasDoArquivo::Data(const QString& linha, int posDia, int posMes, int posAno, int digitosAno) const
{
    int d = 0;
    const int dia = ParteDaData(linha, posDia, 2, &d, true);
    const int mes = ParteDaData(linha, posMes, 2, &d, false);
    // The year must be read last: each call overwrites d, and the test further down needs the
    // digit count of the year.
    int ano = ParteDaData(linha, posAno, digitosAno, &d, false);
    if (dia < 0 || mes < 0 || ano < 0)
        return QDate();
    // Puts a short year into the hundred years that start at fBaseSeculo. With a base of 1975, 80
    // becomes 1980, while 30 first becomes 1930, lies before the base and moves to 2030.
    if (d <= 2) {
        ano += fBaseSeculo / 100 * 100;
        if (ano < fBaseSeculo)
            ano += 100;
    }
    return QDate::isValid(ano, mes, dia) && ano > 0 ? QDate(ano, mes, dia) : QDate();
}

}  // namespace ZUZuLayout

// ---------------------------------------------------------------------------
// Bic, Nordeste and HSBC: the shared table of rejection reasons

namespace ZUZuLayout {

namespace {

// The tariffs reported under "Débito de tarifas/custas": 2 to 6, 8, 12 to 107 and 110.
Motivos TarifasBicNordesteHSBC()
{
    // The keys come from the position in this list, starting at 12, and not from the number inside
    // the text. A line added or removed in the middle would give every later tariff the wrong
    // code.
    static const char* const textos[] = {
        "12-Tarifa de registro",
        "13-Tarifa titulo pago no banco",
        "14-Tarifa titulo pago compensacao",
        "15-Tarifa titulo baixado nao pago",
        "16-Tarifa alteracao de vencimento",
        "17-Tarifa concessao abatimento",
        "18-Tarifa cancelamento de abatimento",
        "19-Tarifa concessao desconto",
        "20-Tarifa cancelamento desconto",
        "21-Tarifa titulo pago cics",
        "22-Tarifa titulo pago Internet",
        "23-Tarifa titulo pago term. gerencial servicos",
        "24-Tarifa titulo pago Pag-Contas",
        "25-Tarifa titulo pago Fone Facil",
        "26-Tarifa titulo Deb. Postagem",
        "27-Tarifa impressao de titulos pendentes",
        "28-Tarifa titulo pago BDN",
        "29-Tarifa titulo pago Term. Multi Funcao",
        "30-Impressao de titulos baixados",
        "31-Impressao de titulos pagos",
        "32-Tarifa titulo pago Pagfor",
        "33-Tarifa reg/pgto - guiche caixa",
        "34-Tarifa titulo pago retaguarda",
        "35-Tarifa titulo pago Subcentro",
        "36-Tarifa titulo pago Cartao de Credito",
        "37-Tarifa titulo pago Comp Eletronica",
        "38-Tarifa titulo Baix. Pg. Cartorio",
        "39-Tarifa titulo baixado acerto banco",
        "40-Baixa registro em duplicidade",
        "41-Tarifa titulo baixado decurso prazo",
        "42-Tarifa titulo baixado Judicialmente",
        "43-Tarifa titulo baixado via remessa",
        "44-Tarifa titulo baixado rastreamento",
        "45-Tarifa titulo baixado conf. Pedido",
        "46-Tarifa titulo baixado protestado",
        "47-Tarifa titulo baixado p/ devolucao",
        "48-Tarifa titulo baixado franco pagto",
        "49-Tarifa titulo baixado SUST/RET/CARTORIO",
        "50-Tarifa titulo baixado SUS/SEM/REM/CARTORIO",
        "51-Tarifa titulo transferido desconto",
        "52-Cobrado baixa manual",
        "53-Baixa por acerto cliente",
        "54-Tarifa baixa por contabilidade",
        "55-Tarifa tentativa cons deb aut",
        "56-Tarifa credito online",
        "57-Tarifa reg/pagto Expresso",
        "58-Tarifa emissao Papeleta",
        "59-Tarifa fornec papeleta semi preenchida",
        "60-Acondicionador de papeletas (RPB)S",
        "61-Acond. de papeletas (RPB)s PERSONAL",
        "62-Papeleta formulario branco",
        "63-Formulario A4 serrilhado",
        "64-Fornecimento de softwares transmiss",
        "65-Fornecimento de softwares consulta",
        "66-Fornecimento Micro Completo",
        "67-Fornecimento MODEN",
        "68-Fornecimento de maquina FAX",
        "69-Fornecimento de maquinas oticas",
        "70-Fornecimento de Impressoras",
        "71-Reativacao de titulo",
        "72-Alteracao de produto negociado",
        "73-Tarifa emissao de contra recibo",
        "74-Tarifa emissao 2a via papeleta",
        "75-Tarifa regravacao arquivo retorno",
        "76-Arq. Titulos a vencer mensal",
        "77-Listagem auxiliar de credito",
        "78-Tarifa cadastro cartela instrucao permanente",
        "79-Canalizacao de Credito",
        "80-Cadastro de Mensagem Fixa",
        "81-Tarifa reapresentacao automatica titulo",
        "82-Tarifa registro titulo deb. Automatico",
        "83-Tarifa Rateio de Credito",
        "84-Emissao papeleta sem valor",
        "85-Sem uso",
        "86-Cadastro de reembolso de diferenca",
        "87-Relatorio fluxo de pagto",
        "88-Emissao Extrato mov. Carteira",
        "89-Mensagem campo local de pagto",
        "90-Mensagem campo instrucao",
        "91-Mensagem campo mensagem",
        "92-Mensagem campo sacador avalista",
        "93-Mensagem campo contrato",
        "94-Mensagem campo nome do sacado",
        "95-Mensagem campo endereco do sacado",
        "96-Mensagem campo CEP do sacado",
        "97-Mensagem campo localidade",
        "98-Mensagem campo unidade federativa",
        "99-Mensagem campo reservado banco",
        "100-Sem uso",
        "101-Tarifa mensalidade de cobranca",
        "102-Tarifa titulo baixado por DDA",
        "103-Tarifa estorno de pagamento",
        "104-Tarifa cadastro de e-mail",
        "105-Tarifa envio de e-mail",
        "106-Tarifa confirmacao de leitura de e-mail",
        "107-Extrato de protesto",
    };
    // The codes that do not belong to the unbroken run from 12 to 107. They must not overlap it,
    // because emplace keeps an existing entry and would drop the text from the list.
    Motivos m = {
        {2, QStringLiteral("02-Tarifa de permanência título cadastrado")},
        {3, QStringLiteral("03-Tarifa de sustacao/Excl Negativacao")},
        {4, QStringLiteral("04-Tarifa de protesto/Excl Negativacao")},
        {5, QStringLiteral("05-Tarifa de outras instrucoes")},
        {6, QStringLiteral("06-Tarifa de outras ocorrencias")},
        {8, QStringLiteral("08-Custas de protesto")},
        {110, QStringLiteral("110-Tarifa email cobranca - ativa eletronica")},
    };
    int codigo = 12;
    for (const char* t : textos)
        m.emplace(codigo++, QString::fromUtf8(t));
    return m;
}

// Builds the reasons in two levels, occurrence type first and reason code second, since a code
// changes its meaning with the occurrence: 15 is a payment by cheque under toRetornoLiquidado and
// an excluded title under toRetornoBaixadoInstAgencia.
TabelaMotivosPorOcorrencia CriarMotivosBicNordesteHSBC()
{
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    TabelaMotivosPorOcorrencia m;
    m[toRetornoAlteracaoOutrosDadosRejeitada] = {
        {1, s("01-Código do Banco inválido")},
        {4, s("04-Codigo de ocorrencia nao permitido para a carteira")},
        {5, s("05-Codigo da ocorrencia nao numerico")},
        {8, s("08-Nosso numero invalido")},
        {15, s("15-Caracteristica da cobranca incompativel")},
        {16, s("16-Data de vencimento invalida")},
        {17, s("17-Data de vencimento anterior a data de emissao")},
        {18, s("18-Vencimento fora do prazo de operacao")},
        {24, s("24-Data de emissao invalida")},
        {26, s("26-Codigo de juros de mora invalido")},
        {27, s("27-Valor/taxa de juros de mora invalido")},
        {28, s("28-Codigo de desconto invalido")},
        {29, s("29-Valor do desconto maior/igual ao valor do titulo")},
        {30, s("30-Desconto a conceder nao confere")},
        {31, s("31-Concessao de desconto - ja existe desconto anterior")},
        {32, s("32-Valor do IOF invalido")},
        {33, s("33-Valor do abatimento invalido")},
        {34, s("34-Valor do abatimento maior/igual ao valor do titulo")},
        {38, s("38-Prazo para protesto invalido")},
        {39, s("39-Pedido de protesto nao permitido para o titulo")},
        {40, s("40-Titulo com ordem de protesto emitida")},
        {42, s("42-Codigo para baixa/devolucao invalido")},
        {46, s("46-Tipo/numero de inscricao do sacado invalidos")},
        {48, s("48-CEP invalido")},
        {53, s("53-Tipo/numero de inscricao do sacador/avalista invalidos")},
        {54, s("54-Sacador/avalista nao informado")},
        {57, s("57-Codigo da multa invalido")},
        {58, s("58-Data da multa invalida")},
        {60, s("60-Movimento para titulo nao cadastrado")},
        {79, s("79-Data de juros de mora invalida")},
        {80, s("80-Data do desconto invalida")},
        {85, s("85-Titulo com pagamento vinculado")},
        {88, s("88-E-mail do sacado nao lido no prazo de 5 dias")},
        {91, s("91-E-mail do sacado nao recebido")},
    };
    m[toRetornoBaixadoInstAgencia] = {
        {0, s("00-Baixado conforme instrucoes na agencia")},
        {14, s("14-Titulo protestado")},
        {15, s("15-Titulo excluido")},
        {16, s("16-Titulo baixado pelo banco por decurso de prazo")},
        {20, s("20-Titulo baixado e transferido para desconto")},
    };
    m[toRetornoBaixadoViaArquivo] = {
        {0, s("00-Ocorrencia aceita")},
        {10, s("10=Baixa comandada pelo cliente")},
    };
    m[toRetornoBaixaRejeitada] = {
        {4, s("04-Codigo de ocorrencia nao permitido para a carteira")},
        {7, s("07-Agencia/conta/digito invalidos")},
        {8, s("08-Nosso numero invalido")},
        {10, s("10-Carteira invalida")},
        {15, s("15-Caracteristicas da cobranca incompativeis")},
        {40, s("40-Titulo com ordem de protesto emitida")},
        {42, s("42-Codigo para baixa/devolucao invalido")},
        {60, s("60-Movimento para titulo nao cadastrado")},
        {77, s("77-Transferencia para desconto nao permitida para a carteira do titulo")},
        {85, s("85-Titulo com pagamento vinculado")},
    };
    m[toRetornoComandoRecusado] = {
        {1, s("01-Codigo do banco invalido")},
        {2, s("02-Codigo do registro detalhe invalido")},
        {4, s("04-Codigo de ocorrencia nao permitido para a carteira")},
        {5, s("05-Codigo de ocorrencia nao numerico")},
        {7, s("07-Agencia/conta/digito invalidos")},
        {8, s("08-Nosso numero invalido")},
        {10, s("10-Carteira invalida")},
        {15, s("15-Caracteristicas da cobranca incompativeis")},
        {16, s("16-Data de vencimento invalida")},
        {17, s("17-Data de vencimento anterior a data de emissao")},
        {18, s("18-Vencimento fora do prazo de operacao")},
        {20, s("20-Valor do titulo invalido")},
        {21, s("21-Especie do titulo invalida")},
        {22, s("22-Especie nao permitida para a carteira")},
        {24, s("24-Data de emissao invalida")},
        {28, s("28-Codigo de desconto invalido")},
        {29, s("29-Valor do desconto maior/igual ao valor do titulo")},
        {30, s("30-Desconto a conceder nao confere")},
        {31, s("31-Concessao de desconto - ja existe desconto anterior")},
        {33, s("33-Valor do abatimento invalido")},
        {34, s("34-Valor do abatimento maior/igual ao valor do titulo")},
        {36, s("36-Concessao de abatimento - ja existe abatimento anterior")},
        {38, s("38-Prazo para protesto invalido")},
        {39, s("39-Pedido de protesto nao permitido para o titulo")},
        {40, s("40-Titulo com ordem de protesto emitida")},
        {41, s("41-Pedido de cancelamento/sustacao para titulo sem instrucao de protesto")},
        {42, s("42-Codigo para baixa/devolucao invalido")},
        {45, s("45-Nome do sacado nao informado")},
        {46, s("46-Tipo/numero de inscricao do sacado invalidos")},
        {47, s("47-Endereco do sacado nao informado")},
        {48, s("48-CEP invalido")},
        {50, s("50-CEP referente a um banco correspondente")},
        {53, s("53-Tipo de inscricao do sacador/avalista invalido")},
        {60, s("60-Movimento para titulo nao cadastrado")},
        {85, s("85-Titulo com pagamento vinculado")},
        {86, s("86-Seu numero invalido")},
        {94, s("94-Titulo penhorado - instrucao nao liberada pela agencia")},
    };
    m[toRetornoDebitoTarifas] = TarifasBicNordesteHSBC();
    m[toRetornoDesagendamentoDebitoAutomatico] = {
        {81, s("81-Tentativas esgotadas, baixado")},
        {82, s("82-Tentativas esgotadas, pendente")},
        {83, s("83-Cancelado pelo sacado e mantido pendente, conforme negociacao")},
        {84, s("84-Cancelado pelo sacado e baixado, conforme negociacao")},
    };
    m[toRetornoEntradaRejeitaCEPIrregular] = {{48, s("48-CEP invalido")}};
    m[toRetornoLiquidado] = {
        {0, s("00-Titulo pago com dinheiro")},
        {15, s("15-Titulo pago com cheque")},
        {42, s("42-Rateio nao efetuado")},
    };
    m[toRetornoLiquidadoAposBaixaOuNaoRegistro] = {{0, s("00-Pago com dinheiro")}, {15, s("15-Pago com cheque")}};
    m[toRetornoLiquidadoEmCartorio] = {{0, s("00-Pago com dinheiro")}, {15, s("15-Pago com cheque")}};
    m[toRetornoOcorrenciasDoSacado] = {
        {78, s("78-Sacado alega que o faturamento e indevido")},
        {116, s("116-Sacado aceita/reconhece o faturamento")},
    };
    m[toRetornoRegistroConfirmado] = {
        {0, s("00-Ocorrencia aceita")},
        {1, s("01-Codigo do banco invalido")},
        {4, s("04-Codigo do movimento nao permitido para a carteira")},
        {15, s("15-Caracteristicas da cobranca incompativeis")},
        {17, s("17-Data de vencimento anterior a data de emissao")},
        {21, s("21-Especie do titulo invalida")},
        {24, s("24-Data da emissao invalida")},
        {38, s("38-Prazo para protesto invalido")},
        {39, s("39-Pedido de protesto nao permitido para o titulo")},
        {43, s("43-Prazo para baixa e devolucao invalido")},
        {45, s("45-Nome do sacado invalido")},
        {46, s("46-Tipo/numero de inscricao do sacado invalidos")},
        {47, s("47-Endereco do sacado nao informado")},
        {48, s("48-CEP invalido")},
        {50, s("50-CEP referente a banco correspondente")},
        {53, s("53-Numero de inscricao do sacador/avalista invalido (CPF/CNPJ)")},
        {54, s("54-Sacador/avalista nao informado")},
        {67, s("67-Debito automatico agendado")},
        {68, s("68-Debito nao agendado - erro nos dados de remessa")},
        {69, s("69-Debito nao agendado - sacado nao consta no cadastro de autorizante")},
        {70, s("70-Debito nao agendado - cedente nao autorizado pelo sacado")},
        {71, s("71-Debito nao agendado - cedente nao participa da modalidade de debito automatico")},
        {72, s("72-Debito nao agendado - codigo de moeda diferente de R$")},
        {73, s("73-Debito nao agendado - data de vencimento invalida")},
        {75, s("75-Debito nao agendado - tipo do numero de inscricao do sacado debitado invalido")},
        {86, s("86-Seu numero do documento invalido")},
        {89, s("89-E-mail do sacado nao enviado - titulo com debito automatico")},
        {90, s("90-E-mail do sacado nao enviado - titulo de cobranca sem registro")},
    };
    // From code 7 on these texts do not begin with their number, unlike those of the other
    // occurrences, so the code cannot be taken from the text; use the map key.
    m[toRetornoRegistroRecusado] = {
        {2, s("02-Codigo do registro detalhe invalido")},
        {3, s("03-Codigo da Ocorrencia Invalida")},
        {4, s("04-Codigo da ocorrencia nao permitida para a carteira")},
        {5, s("05-Codigo de ocorrencia nao numerico")},
        {7, s("Agencia/conta/digito invalidos")},
        {8, s("Nosso numero invalido")},
        {9, s("Nosso numero duplicado")},
        {10, s("Carteira invalida")},
        {13, s("Identificacao da emissao do bloqueto invalida")},
        {16, s("Data de vencimento invalida")},
        {18, s("Vencimento fora do prazo de operacao")},
        {20, s("Valor do titulo invalido")},
        {21, s("Especie do titulo invalida")},
        {22, s("Especie nao permitida para a carteira")},
        {24, s("Data de emissao invalida")},
        {28, s("Codigo do desconto invalido")},
        {38, s("Prazo para protesto invalido")},
        {44, s("Agencia cedente nao prevista")},
        {45, s("Nome do sacado nao informado")},
        {46, s("Tipo/numero de inscricao do sacado invalidos")},
        {47, s("Endereco do sacado nao informado")},
        {48, s("CEP invalido")},
        {50, s("CEP irregular - banco correspondente")},
        {63, s("Entrada para titulo ja cadastrado")},
        {65, s("Limite excedido")},
        {66, s("Numero de autorizacao inexistente")},
        {68, s("Debito nao agendado - erro nos dados de remessa")},
        {69, s("Debito nao agendado - sacado nao consta no cadastro de autorizante")},
        {70, s("Debito nao agendado - cedente nao autorizado pelo sacado")},
        {71, s("Debito nao agendado - cedente nao participa do debito automatico")},
        {72, s("Debito nao agendado - codigo de moeda diferente de R$")},
        {73, s("Debito nao agendado - data de vencimento invalida")},
        {74, s("Debito nao agendado - conforme seu pedido, titulo nao registrado")},
        {75, s("Debito nao agendado - Tipo de numero de inscricao de debitado invalido")},
    };
    return m;
}

}  // namespace

const TabelaMotivosPorOcorrencia& MotivosBicNordesteHSBC()
{
    // Built on the first call and kept until the program ends, so references and pointers into it
    // remain valid. The language makes this first initialization happen once, even with several
    // threads.
    static const TabelaMotivosPorOcorrencia tabela = CriarMotivosBicNordesteHSBC();
    return tabela;
}

// An occurrence without a table and a code without an entry both end in the general text: under
// toRetornoLiquidado, 15 gives "15-Titulo pago com cheque" and 16 gives "16 - Outros Motivos".
QString MotivoBicNordesteHSBC(TZUZuTipoOcorrencia tipo, int codMotivo)
{
    const TabelaMotivosPorOcorrencia& tabela = MotivosBicNordesteHSBC();
    const auto it = tabela.find(tipo);
    return MotivoOuOutros(it != tabela.end() ? &it->second : nullptr, codMotivo);
}

// Types without a code of their own fall to "01", which is also the code for registering a title.
// RecusarOcorrenciaSemCodigo tells the two apart and should see the result before it goes into a
// line. TipoRemessaBicNordesteHSBC holds the same pairs in reverse, so both must change together.
QString CodigoRemessaBicNordesteHSBC(TZUZuTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// A "01" is right just for toRemessaRegistrar. With another type it came from the default, and
// sending it would register the title instead of carrying out, say, a change that the layout
// cannot express.
void RecusarOcorrenciaSemCodigo(const QString& codigo, TZUZuTitulo* t, int cnab, const QString& nomeBanco)
{
    const TZUZuTipoOcorrencia tipo = t->OcorrenciaOriginal.Tipo;
    if (codigo == QLatin1String("01") && tipo != toRemessaRegistrar)
        RaiseBoleto(QStringLiteral("A ocorrência \"%1\" do título %2 não tem código no layout CNAB%3 do %4 "
                                   "e não pode ser enviada.")
                        .arg(TipoOcorrenciaDescricaoPadrao(tipo), t->NossoNumero())
                        .arg(cnab)
                        .arg(nomeBanco));
}

// The inverse of CodigoRemessaBicNordesteHSBC. Unknown codes become toRemessaRegistrar, in line
// with the "01" that function uses as its default.
TZUZuTipoOcorrencia TipoRemessaBicNordesteHSBC(int codigo)
{
    switch (codigo) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 18: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 19: return toRemessaCancelarInstrucaoProtesto;
    case 31: return toRemessaOutrasOcorrencias;
    default: return toRemessaRegistrar;
    }
}

// Looks up the text without outer blanks and with upper and lower case told apart. When nothing is
// found the original comes back with its blanks, so a value that already is a code passes through.
QString EspecieComoCodigo(const QString& especie, const std::map<QString, QString>& codigos)
{
    const auto it = codigos.find(especie.trimmed());
    return it != codigos.end() ? it->second : especie;
}

// Neither pads nor cuts: a value of the wrong length is refused, because either repair could turn
// it into another valid-looking number. The message gives both the expected and the actual length.
QString ExatoComoGuardado(const QString& valor, int largura, const QString& descricao, const QString& nomeBanco)
{
    if (valor.size() != largura)
        RaiseBoleto(QStringLiteral("%1 \"%2\" deve ter %3 caracteres para o %4 (tem %5).")
                        .arg(descricao, valor).arg(largura).arg(nomeBanco).arg(valor.size()));
    return valor;
}

}  // namespace ZUZuLayout

// (end of the Bic, Nordeste and HSBC helpers)

// ---------------------------------------------------------------------------
// ASBACE collection key

namespace ZUZuLayout {

// Returns the two digits that close the key, the first by modulo 10 and the second by modulo 11
// over the key with the first digit added. For "16" the first digit starts as 6 and the result is
// "78", because 6 allows no second digit. An empty key gives "00".
QString CalculaDigitosChaveASBACE(const QString& chaveSemDigitos)
{
    // The check comes before the sums because digitValue gives -1 for a character that is no
    // digit, which would corrupt them without notice.
    for (QChar c : chaveSemDigitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            RaiseBoleto(QStringLiteral("Chave ASBACE inválida: \"%1\" (só são aceitos dígitos).").arg(chaveSemDigitos));

    const qsizetype n = chaveSemDigitos.size();
    int soma = 0;
    // Weights alternate 2, 1, 2 from the right, and taking 9 from a product above 9 equals adding
    // its two digits. For "16" this gives 12 - 9 = 3 plus 1, so the sum is 4 and the first digit
    // 6.
    for (qsizetype i = n - 1, peso = 2; i >= 0; --i, peso = 3 - peso) {
        int p = chaveSemDigitos.at(i).digitValue() * int(peso);
        if (p > 9)
            p -= 9;
        soma += p;
    }
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;

    // Weighted sum of the text without the first digit; the first digit always takes
    // the weight 2, so each retry only changes that term.
    int somaTexto = 0;
    // Starts at 3 because weight 2 is kept for the first digit, which stands to the right of the
    // text; after 7 the weights go back to 2. For "16" the sum is 6 * 3 + 1 * 4 = 22.
    for (qsizetype i = n - 1, peso = 3; i >= 0; --i, peso = peso == 7 ? 2 : peso + 1)
        somaTexto += chaveSemDigitos.at(i).digitValue() * int(peso);
    int d2 = 0;
    for (int tentativas = 0; tentativas <= 10; ++tentativas) {
        // A remainder of 1 would need a second digit of 10, so the first digit moves up by one,
        // from 9 to 0, and the sum is taken again. For "16", 22 + 12 = 34 leaves 1; with 7, 22 +
        // 14 = 36 leaves 3 and the second digit is 8. One retry is enough, as the new remainder is
        // 3, or 5 after the step from 9 to 0.
        const int r = (somaTexto + d1 * 2) % 11;
        if (r == 1) {
            d1 = (d1 + 1) % 10;
            continue;
        }
        d2 = r == 0 ? 0 : 11 - r;
        break;
    }
    return QString::number(d1) + QString::number(d2);
}

// The number passes through a double, which holds whole numbers exactly up to 2^53, so those of 15
// digits or fewer keep every digit. Leading zeros of the text are lost on the way and come back
// just as far as the mask asks for them.
QString NumeroComMascara(const QString& texto, const QString& mascara)
{
    return ::FormatFloat(mascara, double(::StrToInt64(texto.trimmed())));
}

}  // namespace ZUZuLayout

// ---------------------------------------------------------------------------
// Banco Safra

namespace ZUZuLayout {

// Fills the 400 positions without a gap. It carries the fixed sequence number 000001, so it has to
// be the first line of the remittance, and the remittance number in 392 to 394 must be the one
// given to TraillerSafra400.
QString HeaderSafra400(TZUZuCedente* cedente, int numeroRemessa)
{
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA"))
        .text(27, 14, ZUZu::ZeroFill(cedente->CodigoCedente, 14)).blanks(41, 6).text(47, 30, cedente->Nome)
        .literal(77, QStringLiteral("422")).text(80, 15, QStringLiteral("BANCO SAFRA"))
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).blanks(101, 291)
        .text(392, 3, ZUZu::ZeroFill(numeroRemessa, 3)).literal(395, QStringLiteral("000001"));
    return h.toString();
}

// Closes the file with the title count in 369 to 376 and their total in cents in 377 to 391.
// totais must therefore be complete by now. The sequence number counts lines and not titles, and
// assumes that this line has not been appended yet.
QString TraillerSafra400(const TotaisRemessa& totais, int numeroRemessa, const QStringList& remessa)
{
    FixedRecord t = RegistroCnab(400, QStringLiteral("Trailer"));
    t.literal(1, QStringLiteral("9")).blanks(2, 367).number(369, 8, totais.quantidade)
        .number(377, 15, Centavos(totais.total)).text(392, 3, ZUZu::ZeroFill(numeroRemessa, 3))
        .number(395, 6, int(remessa.size()) + 1);
    return t.toString();
}

// Translates the known abbreviations whatever their case and outer blanks, so " dm" gives "01".
// They are tested before the length, since they too have two characters and would otherwise go
// into the file untranslated.
QString EspecieSafra400(const QString& especieDoc, const QString& nomeBanco)
{
    const QString e = especieDoc.trimmed().toUpper();
    if (e == QLatin1String("DM"))
        return QStringLiteral("01");
    if (e == QLatin1String("NP"))
        return QStringLiteral("02");
    if (e == QLatin1String("NS"))
        return QStringLiteral("03");
    if (e == QLatin1String("RC"))
        return QStringLiteral("05");
    if (e == QLatin1String("DS"))
        return QStringLiteral("09");
    // Another text of two characters is taken as a code that is ready for the file, as "04" is; a
    // different length would not fit the field and is refused.
    if (especieDoc.trimmed().size() != 2)
        RaiseBoleto(QStringLiteral("Espécie de documento \"%1\" inválida para o %2: use DM, NP, NS, RC, DS ou um código de 2 caracteres.")
                        .arg(especieDoc.trimmed(), nomeBanco));
    return especieDoc.trimmed();
}

}  // namespace ZUZuLayout
