/* Leafhall database definition.
   Runs unchanged on SQLite and PostgreSQL. Batches are separated by lines
   holding only GO; each batch is exactly one statement. Lines of a batch
   are joined with blanks before it runs, so comments are block comments
   only. Identifiers are never quoted. */
CREATE TABLE Sys_Version (
  Version INTEGER NOT NULL,
  ReMark TEXT,
  PRIMARY KEY (Version)
)
GO
INSERT INTO Sys_Version (Version, ReMark) VALUES (1, 'Leafhall schema 1')
GO
CREATE TABLE ShopInfo (
  ShopId VARCHAR(3) NOT NULL,
  ShopName VARCHAR(100),
  Address TEXT,
  Tel VARCHAR(50),
  Principal VARCHAR(50),
  SN INTEGER,
  ReMark TEXT,
  UseFlag INTEGER,
  PRIMARY KEY (ShopId)
)
GO
CREATE TABLE Employees (
  EmployeeId VARCHAR(20) NOT NULL,
  EmployeeName VARCHAR(100),
  Sex VARCHAR(10),
  BirthDay VARCHAR(20),
  SSN VARCHAR(30),
  DutyID VARCHAR(20),
  DeptCode VARCHAR(20),
  Tel VARCHAR(50),
  HT VARCHAR(50),
  Email VARCHAR(100),
  Address TEXT,
  Zip VARCHAR(20),
  InDate VARCHAR(20),
  OutDate TIMESTAMP,
  BasicSalary NUMERIC(19,4),
  Allowance DOUBLE PRECISION,
  ReMark TEXT,
  ShopCode VARCHAR(3),
  UseFlag INTEGER,
  OperCode VARCHAR(20),
  PRIMARY KEY (EmployeeId)
)
GO
CREATE INDEX IX_Employees_Shop ON Employees (ShopCode)
GO
CREATE TABLE CT_Duty (
  Code VARCHAR(20) NOT NULL,
  Name VARCHAR(100),
  EasyCode VARCHAR(50),
  UseFlag INTEGER,
  PRIMARY KEY (Code)
)
GO
CREATE TABLE Provider (
  ProvidID VARCHAR(20) NOT NULL,
  ProvidName VARCHAR(100),
  EasyCode VARCHAR(50),
  ContactMan VARCHAR(50),
  ContactPhone VARCHAR(50),
  TaxNo VARCHAR(50),
  Account VARCHAR(50),
  Address TEXT,
  Zip VARCHAR(20),
  Email VARCHAR(100),
  NetAdrr VARCHAR(200),
  CreateDate TIMESTAMP,
  UseFlag INTEGER,
  Remark TEXT,
  OweMoney NUMERIC(19,4),
  ReturnMoney NUMERIC(19,4),
  PRIMARY KEY (ProvidID)
)
GO
CREATE TABLE Customers (
  CustomerId VARCHAR(30) NOT NULL,
  CustomerName VARCHAR(100),
  CardType VARCHAR(20),
  Sex VARCHAR(10),
  SSN VARCHAR(30),
  Birthday TIMESTAMP,
  WorkAddr TEXT,
  HomeAddr TEXT,
  Zip VARCHAR(20),
  Tel VARCHAR(50),
  HT VARCHAR(50),
  Email VARCHAR(100),
  DateLimit SMALLINT,
  BeginDate TIMESTAMP,
  EndDate TIMESTAMP,
  CreateDate TIMESTAMP,
  ShopCode VARCHAR(3),
  ReMark TEXT,
  UseFlag INTEGER,
  PRIMARY KEY (CustomerId)
)
GO
CREATE TABLE tCustomerShop (
  CustomerID VARCHAR(30) NOT NULL,
  CustomerName VARCHAR(100),
  ShopCode VARCHAR(3) NOT NULL,
  ShopName VARCHAR(100),
  OweMoney NUMERIC(19,4),
  ReturnMoney NUMERIC(19,4),
  PRIMARY KEY (CustomerID, ShopCode)
)
GO
CREATE TABLE CT_CardType (
  Code VARCHAR(20) NOT NULL,
  Name VARCHAR(100),
  Discount DOUBLE PRECISION,
  UseFlag INTEGER,
  PRIMARY KEY (Code)
)
GO
CREATE TABLE CT_PayWise (
  Code VARCHAR(20) NOT NULL,
  Name VARCHAR(100),
  EasyCode VARCHAR(50),
  AccountID VARCHAR(20),
  UseFlag INTEGER,
  PRIMARY KEY (Code)
)
GO
CREATE TABLE CT_Unit (
  UnitName VARCHAR(40) NOT NULL,
  MainUnit VARCHAR(40),
  Unit VARCHAR(20),
  TranceRate DOUBLE PRECISION,
  PRIMARY KEY (UnitName)
)
GO
CREATE TABLE GoodsSort (
  SortID VARCHAR(20) NOT NULL,
  SortName VARCHAR(100),
  SortLevel INTEGER,
  Type INTEGER,
  UnitName VARCHAR(40),
  UseFlag INTEGER,
  OperDate TIMESTAMP,
  OperCode VARCHAR(20),
  PRIMARY KEY (SortID)
)
GO
CREATE TABLE Goods (
  GoodsID VARCHAR(20) NOT NULL,
  ShopCode VARCHAR(3) NOT NULL,
  GoodsName VARCHAR(100),
  SortId VARCHAR(20),
  BarCode VARCHAR(40),
  SaleCode VARCHAR(20),
  UnitName VARCHAR(40) NOT NULL,
  IsMainUnit SMALLINT,
  ChgRate DOUBLE PRECISION,
  TranceRate DOUBLE PRECISION,
  Stocks DOUBLE PRECISION,
  Stocks1 DOUBLE PRECISION,
  Stocks2 DOUBLE PRECISION,
  IsProduct INTEGER,
  CostPrice NUMERIC(19,4),
  CostPrice2 NUMERIC(19,4),
  SalePrice NUMERIC(19,4),
  DispatchPrice NUMERIC(19,4),
  GoodsExpr TEXT,
  Remark TEXT,
  UseFlag INTEGER,
  IsFomerStock INTEGER DEFAULT 1,
  OperDate TIMESTAMP,
  OperCode VARCHAR(20),
  PRIMARY KEY (GoodsID, ShopCode, UnitName)
)
GO
CREATE INDEX IX_Goods_ShopGoods ON Goods (ShopCode, GoodsID)
GO
CREATE INDEX IX_Goods_ShopBarCode ON Goods (ShopCode, BarCode)
GO
CREATE INDEX IX_Goods_ShopSaleCode ON Goods (ShopCode, SaleCode)
GO
CREATE INDEX IX_Goods_SaleCode ON Goods (SaleCode)
GO
CREATE INDEX IX_Goods_Sort ON Goods (SortId)
GO
CREATE TABLE StockLog (
  BillNo VARCHAR(20),
  GoodsID VARCHAR(20),
  UnitName VARCHAR(40),
  StockNum DOUBLE PRECISION,
  Stocks DOUBLE PRECISION,
  PriceNum NUMERIC(19,4),
  BillTypeID INTEGER,
  IsSubJoin SMALLINT,
  FactDate TIMESTAMP,
  ExtendID INTEGER,
  PackID VARCHAR(20),
  Stocks2 DOUBLE PRECISION,
  StockHeavy DOUBLE PRECISION,
  PriceHeavy NUMERIC(19,4),
  CheckID VARCHAR(20)
)
GO
CREATE INDEX IX_StockLog_BillNo ON StockLog (BillNo)
GO
CREATE INDEX IX_StockLog_Goods ON StockLog (GoodsID, UnitName)
GO
CREATE INDEX IX_StockLog_PackID ON StockLog (PackID)
GO
CREATE TABLE SaleBill (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  ShopCode VARCHAR(3),
  CustomerId VARCHAR(30),
  Discount DOUBLE PRECISION,
  SaleSum NUMERIC(19,4),
  HavePay NUMERIC(19,4),
  BackSum NUMERIC(19,4),
  OutLay NUMERIC(19,4),
  AccountId VARCHAR(20),
  SaleMan VARCHAR(50),
  IsClose INTEGER,
  UseFlag INTEGER,
  OperCode VARCHAR(20),
  Remark TEXT,
  CancelMan VARCHAR(50),
  CancelDate TIMESTAMP,
  PRIMARY KEY (BillNo)
)
GO
CREATE INDEX IX_SaleBill_ShopDate ON SaleBill (ShopCode, BillDate)
GO
CREATE INDEX IX_SaleBill_Customer ON SaleBill (CustomerId)
GO
CREATE TABLE SaleBackBill (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  ShopCode VARCHAR(3),
  OperCode VARCHAR(20),
  SaleBillNo VARCHAR(20),
  ReMark TEXT,
  IsClose INTEGER,
  DisCount DOUBLE PRECISION,
  HavePay NUMERIC(19,4),
  SaleSum NUMERIC(19,4),
  PRIMARY KEY (BillNo)
)
GO
CREATE INDEX IX_SaleBackBill_Sale ON SaleBackBill (SaleBillNo)
GO
CREATE TABLE HSGoods (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  EmployeeNo VARCHAR(20),
  ShopCode VARCHAR(3),
  OperCode VARCHAR(20),
  OperDate TIMESTAMP,
  Remark TEXT,
  CustomerID VARCHAR(30),
  PRIMARY KEY (BillNo)
)
GO
CREATE TABLE HandSaleBill (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  OperCode VARCHAR(20),
  CardNo VARCHAR(30),
  Cu_Name VARCHAR(100),
  Discount DOUBLE PRECISION,
  PRIMARY KEY (BillNo)
)
GO
CREATE TABLE StockBatch (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  ShopCode VARCHAR(3),
  ProvidID VARCHAR(20),
  AccountID VARCHAR(20),
  BillSum NUMERIC(19,4),
  HavedPay NUMERIC(19,4),
  BackSum NUMERIC(19,4) DEFAULT 0,
  HaveGet NUMERIC(19,4) DEFAULT 0,
  IsClose INTEGER,
  OperCode VARCHAR(20),
  OperDate TIMESTAMP,
  Remark TEXT,
  PRIMARY KEY (BillNo)
)
GO
CREATE INDEX IX_StockBatch_ShopProvider ON StockBatch (ShopCode, ProvidID)
GO
CREATE TABLE StockBack (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  ShopCode VARCHAR(3),
  AccountID VARCHAR(20),
  PayWise VARCHAR(20),
  BillSum NUMERIC(19,4),
  HavedPay NUMERIC(19,4),
  IsClose INTEGER,
  OperCode VARCHAR(20),
  OperDate TIMESTAMP,
  PRIMARY KEY (BillNo)
)
GO
CREATE TABLE DispatchBatch (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  FromShop VARCHAR(3),
  ToShop VARCHAR(3),
  BillSum NUMERIC(19,4),
  Affim INTEGER,
  Remark TEXT,
  OperDate TIMESTAMP,
  OperCode VARCHAR(20),
  PRIMARY KEY (BillNo)
)
GO
CREATE INDEX IX_DispatchBatch_ToShop ON DispatchBatch (ToShop, Affim)
GO
CREATE TABLE FixBill (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  ShopCode VARCHAR(3),
  OperCode VARCHAR(20),
  OperDate TIMESTAMP,
  Remark TEXT,
  PRIMARY KEY (BillNo)
)
GO
CREATE TABLE PackBill (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  ShopCode VARCHAR(3),
  OperCode VARCHAR(20),
  OperDate TIMESTAMP,
  Remark TEXT,
  PRIMARY KEY (BillNo)
)
GO
CREATE TABLE MixBill (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  ShopCode VARCHAR(3),
  OperCode VARCHAR(20),
  OperDate TIMESTAMP,
  BarCode VARCHAR(40),
  GoodsName VARCHAR(100),
  GoodsExpr TEXT,
  IsNewGoods SMALLINT,
  MixHeavy DOUBLE PRECISION,
  PRIMARY KEY (BillNo)
)
GO
CREATE TABLE GoodsMakeup (
  GoodsID VARCHAR(20),
  OldGoodsID VARCHAR(20),
  Stocks DOUBLE PRECISION,
  ShopCode VARCHAR(3),
  UseFlag INTEGER
)
GO
CREATE INDEX IX_GoodsMakeup_Goods ON GoodsMakeup (GoodsID, ShopCode)
GO
CREATE TABLE CheckStock (
  BillNo VARCHAR(20) NOT NULL,
  BillDate TIMESTAMP,
  ShopCode VARCHAR(3),
  EmployeeId VARCHAR(20),
  OperCode VARCHAR(20),
  OperDate TIMESTAMP,
  Remark TEXT,
  PRIMARY KEY (BillNo)
)
GO
CREATE TABLE CheckStockDetails (
  BillNo VARCHAR(20) NOT NULL,
  GoodsID VARCHAR(20) NOT NULL,
  UnitName VARCHAR(40) NOT NULL,
  StocksNum DOUBLE PRECISION,
  StocksPackNum DOUBLE PRECISION,
  CheckNum DOUBLE PRECISION,
  CheckPackNum DOUBLE PRECISION,
  AdjustNum DOUBLE PRECISION,
  AdjustPackNum DOUBLE PRECISION,
  CostPrice NUMERIC(19,4),
  CostPricePack NUMERIC(19,4),
  PRIMARY KEY (BillNo, GoodsID, UnitName)
)
GO
CREATE TABLE Account (
  AccountID VARCHAR(20) NOT NULL,
  AccountName VARCHAR(100),
  Money NUMERIC(19,4),
  AccountType INTEGER,
  AccountSn VARCHAR(50),
  ShopCode VARCHAR(3),
  OperCode VARCHAR(20),
  UseFlag INTEGER,
  Poundage DOUBLE PRECISION,
  MaxCharge NUMERIC(19,4),
  MinCharge NUMERIC(19,4),
  PRIMARY KEY (AccountID)
)
GO
CREATE INDEX IX_Account_Shop ON Account (ShopCode, AccountType)
GO
CREATE TABLE AccTranLog (
  Account VARCHAR(20),
  AccBlance NUMERIC(19,4),
  PayWise VARCHAR(20),
  Money NUMERIC(19,4),
  HandleMan VARCHAR(50),
  TickeSn VARCHAR(50),
  BillDate TIMESTAMP,
  BillNo VARCHAR(20),
  OperCode VARCHAR(20),
  Type INTEGER,
  ReMark TEXT,
  ObjectID VARCHAR(30),
  ObjectName VARCHAR(100)
)
GO
CREATE INDEX IX_AccTranLog_Account ON AccTranLog (Account, BillDate)
GO
CREATE INDEX IX_AccTranLog_BillNo ON AccTranLog (BillNo)
GO
CREATE TABLE Operator (
  OperCode VARCHAR(20) NOT NULL,
  OperName VARCHAR(50),
  OperPwd VARCHAR(32),
  OperDesc TEXT,
  RightID INTEGER,
  RightEx VARCHAR(50),
  UseFlag INTEGER,
  EmployeeNo VARCHAR(20),
  ShopCode VARCHAR(3),
  Superior INTEGER,
  PRIMARY KEY (OperCode)
)
GO
CREATE INDEX IX_Operator_Name ON Operator (OperName)
GO
CREATE TABLE OperRight (
  RightID INTEGER NOT NULL,
  RightName VARCHAR(50),
  RightPic VARCHAR(50),
  ReMark TEXT,
  PRIMARY KEY (RightID)
)
GO
CREATE TABLE Sys_Func (
  FuncID VARCHAR(10) NOT NULL,
  FuncTag INTEGER,
  FuncName VARCHAR(50),
  FuncDesc VARCHAR(50),
  MenuText VARCHAR(50),
  UseFlag INTEGER,
  PRIMARY KEY (FuncID)
)
GO
CREATE TABLE Sys_BillNo (
  ID INTEGER NOT NULL,
  Prefix VARCHAR(2),
  PosCode VARCHAR(20),
  BillDate TIMESTAMP,
  Sn INTEGER,
  ReMark TEXT,
  PRIMARY KEY (ID)
)
GO
/* Master codes handed out by the server and not necessarily stored yet:
   they count as taken, so no code is issued twice. */
CREATE TABLE Sys_CodeIssued (
  Kind VARCHAR(20) NOT NULL,
  Code VARCHAR(20) NOT NULL,
  PRIMARY KEY (Kind, Code)
)
GO
CREATE TABLE Sys_Param (
  TradeProfit DOUBLE PRECISION,
  SaleProfit DOUBLE PRECISION,
  ChangeProfit DOUBLE PRECISION,
  PackProfit DOUBLE PRECISION,
  TrimType INTEGER,
  AllowNegative SMALLINT,
  UseFlag INTEGER,
  OperDate TIMESTAMP,
  OperCode VARCHAR(20)
)
GO
CREATE TABLE Sys_RegInfo (
  ID INTEGER NOT NULL,
  CoName VARCHAR(100),
  CoAddress VARCHAR(255),
  CoTel VARCHAR(50),
  CoFax VARCHAR(50),
  CoEmail VARCHAR(100),
  CoPrincipal VARCHAR(50),
  PRIMARY KEY (ID)
)
