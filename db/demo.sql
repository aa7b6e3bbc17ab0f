/*
  Demo data for a Quenlith company database, dated relative to today.
  Run after db/schema.sql (db/create-company --demo does both).

  VAT rates 0, 5, 16.5 and 19.

  Adjustment rules (AJUSTE_CIERRE_AUTO) and what covers today:
    19    two rules cover today; the one that starts later (5 days ago,
          factor 0.85, prefix NÑ19) wins over the older one (30 days ago,
          factor 0.9, prefix NA19)
    16.5  one rule covers today (factor 0.75, prefix NA16)
    5     its only rule ended a month ago: nothing covers today
    0     no rule

  Cash sales: five invoices of today, one or two per rate, none posted.
*/

SET TERM ^ ;

/* One block, so that every row is dated from the same "today". */
EXECUTE BLOCK
AS
  DECLARE VARIABLE HOY DATE;
BEGIN
  HOY = CURRENT_DATE;

  INSERT INTO TARIFA_IVA (TAIV_CODIGO, TAIV_NOMBRE, TAIV_PORC) VALUES ('00', 'Exento', 0);
  INSERT INTO TARIFA_IVA (TAIV_CODIGO, TAIV_NOMBRE, TAIV_PORC) VALUES ('05', 'Tarifa reducida', 5);
  INSERT INTO TARIFA_IVA (TAIV_CODIGO, TAIV_NOMBRE, TAIV_PORC) VALUES ('16', 'Tarifa especial', 16.5);
  INSERT INTO TARIFA_IVA (TAIV_CODIGO, TAIV_NOMBRE, TAIV_PORC) VALUES ('19', 'Tarifa general', 19);

  /* Identifier 0: the database numbers the rules itself. */
  INSERT INTO AJUSTE_CIERRE_AUTO (AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO)
    VALUES (0, :HOY - 30, :HOY + 30, 19, 0.9, 'NA19');
  INSERT INTO AJUSTE_CIERRE_AUTO (AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO)
    VALUES (0, :HOY - 5, :HOY + 10, 19, 0.85, 'NÑ19');
  INSERT INTO AJUSTE_CIERRE_AUTO (AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO)
    VALUES (0, :HOY - 10, :HOY + 20, 16.5, 0.75, 'NA16');
  INSERT INTO AJUSTE_CIERRE_AUTO (AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO)
    VALUES (0, :HOY - 60, :HOY - 31, 5, 0.5, 'NA05');

  INSERT INTO VENTA_CONTADO (VECO_PREFIJO, VECO_NUMERO, VECO_FECHA, VECO_PORC, VECO_BASE, VECO_IVA, VECO_TOTAL)
    VALUES ('PV', 1001, :HOY, 0, 45000, 0, 45000);
  INSERT INTO VENTA_CONTADO (VECO_PREFIJO, VECO_NUMERO, VECO_FECHA, VECO_PORC, VECO_BASE, VECO_IVA, VECO_TOTAL)
    VALUES ('PV', 1002, :HOY, 5, 80000, 4000, 84000);
  INSERT INTO VENTA_CONTADO (VECO_PREFIJO, VECO_NUMERO, VECO_FECHA, VECO_PORC, VECO_BASE, VECO_IVA, VECO_TOTAL)
    VALUES ('PV', 1003, :HOY, 16.5, 120000, 19800, 139800);
  INSERT INTO VENTA_CONTADO (VECO_PREFIJO, VECO_NUMERO, VECO_FECHA, VECO_PORC, VECO_BASE, VECO_IVA, VECO_TOTAL)
    VALUES ('PV', 1004, :HOY, 19, 250000, 47500, 297500);
  INSERT INTO VENTA_CONTADO (VECO_PREFIJO, VECO_NUMERO, VECO_FECHA, VECO_PORC, VECO_BASE, VECO_IVA, VECO_TOTAL)
    VALUES ('PV', 1005, :HOY, 19, 12345.6789, 2345.6790, 14691.3579);
END^

SET TERM ; ^

COMMIT;
