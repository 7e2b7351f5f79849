#include "bankslips/banks/ZUZuLayoutComum.h"

#include "bankslips/ZUZuBoleto.h"
#include "platform/Clock.h"
#include "platform/Formats.h"

namespace ZUZuLayout {

QString Trailler400(const QStringList& remessa)
{
    FixedRecord t = RegistroCnab(400, QStringLiteral("Trailer"));
    t.literal(1, QStringLiteral("9")).blanks(2, 393).number(395, 6, int(remessa.size()) + 1);
    return t.toString();
}

int IndiceTitulo(TZUZuBoleto* b, TZUZuTitulo* t)
{
    int i = 0;
    for (const auto& item : b->ListadeBoletos()) {
        if (item.get() == t)
            return i;
        ++i;
    }
    return 0;
}

void ConferirBancoRetorno240(const QString& header, int numero, const QString& arquivo, const QString& nomeBanco)
{
    if (Inteiro(header, 1, 3, -1) != numero)
        RaiseBoleto(arquivo + QStringLiteral("não é um arquivo de retorno do ") + nomeBanco);
}

void ConferirBancoRetorno400(const QString& header, int numero, const QString& arquivo, const QString& nomeBanco)
{
    if (Inteiro(header, 77, 3, -1) != numero)
        RaiseBoleto(arquivo + QStringLiteral("não é um arquivo de retorno do ") + nomeBanco);
}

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

QString MotivoOuOutros(const Motivos* tabela, int codMotivo)
{
    if (tabela) {
        const auto it = tabela->find(codMotivo);
        if (it != tabela->end())
            return it->second;
    }
    return QString::number(codMotivo).rightJustified(2, QLatin1Char('0')).left(2) + QStringLiteral(" - Outros Motivos");
}

QString CodigoBarrasComDigito(TZUZuBancoClass* banco, const QString& codigoBanco, TZUZuTitulo* t,
                              const QString& campoLivre, const QString& nomeBanco)
{
    const QString base = codigoBanco + QLatin1Char('9') + banco->MontarFatorVencimento(t->Vencimento())
        + QString::number(Centavos(t->ValorDocumento)).rightJustified(10, QLatin1Char('0')) + campoLivre;
    const QString codigo = base.left(4) + banco->CalcularDigitoBarras(base) + base.mid(4);
    ValidarCodigoBarras(codigo, nomeBanco);
    return codigo;
}

void LerValoresDetalhe400(TZUZuTitulo* t, const QString& linha)
{
    t->ValorIOF = Valor(linha, 215, 13);
    t->ValorAbatimento = Valor(linha, 228, 13);
    t->ValorDesconto = Valor(linha, 241, 13);
    t->ValorRecebido = Valor(linha, 254, 13);
    t->ValorMoraJuros = Valor(linha, 267, 13);
    t->ValorOutrosCreditos = Valor(linha, 280, 13);
}

void LerMotivosSegmentoT(TZUZuBancoClass* banco, TZUZuTitulo* t, const QString& linha, int ultimaPosicao,
                         bool ignorarZeros)
{
    for (int p = 214; p <= ultimaPosicao; p += 2) {
        const QString motivo = Campo(linha, p, 2);
        if (motivo.trimmed().isEmpty() || (ignorarZeros && motivo == QLatin1String("00")))
            continue;
        t->MotivoRejeicaoComando.append(motivo);
        t->DescricaoMotivoRejeicaoComando.append(
            banco->CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, ZUZu::StrToIntDef(motivo, 0)));
    }
}

void LerValoresSegmentoU(TZUZuTitulo* t, const QString& linha)
{
    t->ValorMoraJuros = Valor(linha, 18, 15);
    t->ValorDesconto = Valor(linha, 33, 15);
    t->ValorAbatimento = Valor(linha, 48, 15);
    t->ValorIOF = Valor(linha, 63, 15);
    t->ValorRecebido = Valor(linha, 78, 15);
    const QDate ocorrencia = DataDDMMAAAA(linha, 138);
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
    QString r = texto;
    for (QChar& c : r)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            c = QLatin1Char('0');
    return r;
}

int64_t NumeroSemPerda(const QString& texto, int largura, const QString& descricao, const QString& nomeBanco)
{
    QString digitos = ZUZu::OnlyNumber(texto);
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    if (digitos.size() > largura)
        RaiseBoleto(QStringLiteral("%1 \"%2\" tem mais de %3 dígitos e não cabe no arquivo do %4.")
                        .arg(descricao, texto).arg(largura).arg(nomeBanco));
    return digitos.isEmpty() ? 0 : digitos.toLongLong();
}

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

void LerMotivosDetalhe400(TZUZuBancoClass* banco, TZUZuTitulo* t, const QString& linha, int cod)
{
    auto adicionar = [banco, t](const QString& motivo, int codigo) {
        t->MotivoRejeicaoComando.append(motivo);
        t->DescricaoMotivoRejeicaoComando.append(banco->CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, codigo));
    };
    if (cod == 19) {
        const QString ch = Campo(linha, 295, 1);
        t->MotivoRejeicaoComando.append(ch);
        t->DescricaoMotivoRejeicaoComando.append(ch == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                          : QStringLiteral("D - Desprezado"));
        return;
    }
    for (int k = 0; k < 5; ++k) {
        const QString motivo = Campo(linha, 319 + 2 * k, 2);
        const int m = ZUZu::StrToIntStrict(motivo);
        if (k == 0) {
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

QString NossoNumeroDoRetorno(const QString& campo, int tamanho)
{
    QString digitos = ZUZu::OnlyNumber(campo);
    while (digitos.size() > tamanho && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    return digitos;
}

// (end of the credit cooperatives' helpers)

}  // namespace ZUZuLayout

// ---------------------------------------------------------------------------
// Caixa (both arrangements) and Mercantil

namespace ZUZuLayout {

TZUZuTipoOcorrencia TipoDoCodigo(const TabelaRetorno& tabela, int codigo)
{
    for (const LinhaRetorno& l : tabela)
        if (l.codigo == codigo)
            return l.tipo;
    return toTipoOcorrenciaNenhum;
}

QString CodigoDoTipo(const TabelaRetorno& tabela, TZUZuTipoOcorrencia tipo)
{
    for (const LinhaRetorno& l : tabela)
        if (l.volta && l.tipo == tipo)
            return ZUZu::ZeroFill(l.codigo, 2);
    return QString();
}

QString DescricaoDoTipo(const TabelaRetorno& tabela, TZUZuTipoOcorrencia tipo)
{
    for (const LinhaRetorno& l : tabela)
        if (l.volta && l.tipo == tipo)
            return l.texto;
    return QString();
}

QString TextoDoMotivo(const Motivos* tabela, int codMotivo)
{
    if (!tabela)
        return QString();
    const auto it = tabela->find(codMotivo);
    return it != tabela->end() ? it->second : QString();
}

QString DigitoRestoModulo11(TZUZuCalcDigito& modulo, const QString& digitos)
{
    modulo.CalculoPadrao();
    modulo.MultiplicadorInicial = 9;
    modulo.MultiplicadorFinal = 2;
    modulo.Documento = digitos;
    modulo.Calcular();
    return modulo.ModuloFinal == 10 ? QStringLiteral("0") : QString::number(modulo.ModuloFinal);
}

QString DigitoModulo11Padrao(TZUZuCalcDigito& modulo, const QString& digitos, int multiplicadorAtual)
{
    modulo.CalculoPadrao();
    modulo.MultiplicadorAtual = multiplicadorAtual;
    modulo.Documento = digitos;
    modulo.Calcular();
    return QString::number(modulo.DigitoFinal);
}

QString AgenciaComoCedente(const QString& doArquivo, const QString& doCedente)
{
    const QString cedente = ZUZu::OnlyNumber(doCedente);
    if (doArquivo.isEmpty() || cedente.size() <= doArquivo.size() || !cedente.endsWith(doArquivo))
        return doArquivo;
    for (QChar c : QStringView(cedente).left(cedente.size() - doArquivo.size()))
        if (c != QLatin1Char('0'))
            return doArquivo;
    return cedente;
}

int64_t MultaEmCentavos(const TZUZuTitulo* t)
{
    if (t->PercentualMulta <= 0)
        return 0;
    const Money multa = Money::fromDouble(t->PercentualMulta);
    return Centavos(t->MultaValorFixo ? multa : t->ValorDocumento.percent(multa));
}

}  // namespace ZUZuLayout

// ---------------------------------------------------------------------------
// Fields of return lines read in place

namespace ZUZuLayout {

bool NumeroNoCampo(const QString& linha, int pos, int len, int64_t& valor)
{
    QStringView v = QStringView(linha).mid(pos - 1, len).trimmed();
    bool negativo = false;
    if (!v.isEmpty() && (v.front() == QLatin1Char('-') || v.front() == QLatin1Char('+'))) {
        negativo = v.front() == QLatin1Char('-');
        v = v.mid(1);
    }
    if (v.isEmpty() || v.size() > 18)
        return false;
    int64_t n = 0;
    for (QChar c : v) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    valor = negativo ? -n : n;
    return true;
}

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

QDate DatasDoArquivo::Data(const QString& linha, int posDia, int posMes, int posAno, int digitosAno) const
{
    int d = 0;
    const int dia = ParteDaData(linha, posDia, 2, &d, true);
    const int mes = ParteDaData(linha, posMes, 2, &d, false);
    int ano = ParteDaData(linha, posAno, digitosAno, &d, false);
    if (dia < 0 || mes < 0 || ano < 0)
        return QDate();
    if (d <= 2) {
        ano += fBaseSeculo / 100 * 100;
        if (ano < fBaseSeculo)
            ano += 100;
    }
    return QDate::isValid(ano, mes, dia) && ano > 0 ? QDate(ano, mes, dia) : QDate();
}

}  // namespace ZUZuLayout

// ---------------------------------------------------------------------------
// Banco Safra

namespace ZUZuLayout {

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

QString TraillerSafra400(const TotaisRemessa& totais, int numeroRemessa, const QStringList& remessa)
{
    FixedRecord t = RegistroCnab(400, QStringLiteral("Trailer"));
    t.literal(1, QStringLiteral("9")).blanks(2, 367).number(369, 8, totais.quantidade)
        .number(377, 15, Centavos(totais.total)).text(392, 3, ZUZu::ZeroFill(numeroRemessa, 3))
        .number(395, 6, int(remessa.size()) + 1);
    return t.toString();
}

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
    if (especieDoc.trimmed().size() != 2)
        RaiseBoleto(QStringLiteral("Espécie de documento \"%1\" inválida para o %2: use DM, NP, NS, RC, DS ou um código de 2 caracteres.")
                        .arg(especieDoc.trimmed(), nomeBanco));
    return especieDoc.trimmed();
}

}  // namespace ZUZuLayout
