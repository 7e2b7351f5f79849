// The enumerations of the signing and transport facade (TDFeSSL) that its configuration and
// the signature template share.
#pragma once

// Preset of the three back ends.
enum TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomSoap, libWinCrypt, libCustom };
// Certificate and digest back end.
enum TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
// HTTP back end.
enum TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
// XML signature and schema back end.
enum TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
// The TLS version wish of the settings. Whatever it says, no version below TLS 1.2 is
// offered: the values stay so that stored settings load.
enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_SSHv2 };
// Digest algorithms.
enum TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
// Form of a computed hash.
enum TSSLHashOutput { outBinary, outHexa, outBase64 };
enum TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };
