-- Template of the local database: made into "database/KOVA_DESKTOP.mdb" when that file is missing.

create table USERINFOS(
    UserID varchar(30) collate nocase not null primary key,
    NetUserID varchar(30) collate nocase,
    UserEmail varchar(255) collate nocase,
    UserName varchar(255) collate nocase,
    UserPwd varchar(255) collate nocase,
    UserSex char(1) collate nocase,
    Province varchar(255) collate nocase,
    City varchar(255) collate nocase,
    UserIco varchar(255) collate nocase,
    Birthday varchar(255) collate nocase,
    UserGroup varchar(255) collate nocase,
    LastLoginTime varchar(255) collate nocase,
    LoginIP varchar(255) collate nocase,
    UserType varchar(5) collate nocase not null,
    UserRealname varchar(255) collate nocase,
    UserCode varchar(255) collate nocase,
    AreaID varchar(255) collate nocase,
    StuID varchar(255) collate nocase,
    UserTel varchar(255) collate nocase,
    UserMobile varchar(255) collate nocase,
    UserAddress varchar(255) collate nocase,
    ConnectState varchar(10) collate nocase,
    School varchar(255) collate nocase,
    DefaultClass varchar(255) collate nocase,
    Subject varchar(255) collate nocase,
    Duty varchar(255) collate nocase,
    Grade varchar(255) collate nocase,
    NewUserPwd varchar(255) collate nocase
);

create table MNG_APPS_LIST(
    ID integer not null primary key autoincrement,
    APP_ID varchar(255) collate nocase not null,
    USER_NAME varchar(255) collate nocase,
    APP_NAME varchar(255) collate nocase,
    APP_DESC text collate nocase,
    VERSION varchar(255) collate nocase,
    ICON_PATH varchar(255) collate nocase,
    HICON_PATH varchar(255) collate nocase,
    CUR_PAGE integer,
    POS_X integer,
    POS_Y integer,
    DLL_NAME varchar(255) collate nocase,
    DLL_FUNC varchar(255) collate nocase,
    FLAG char(1) collate nocase,
    ISCODE char(1) collate nocase,
    UPDATE_FLAG char(1) collate nocase,
    APP_NUM varchar(50) collate nocase,
    REC_FLAG char(1) collate nocase
);

create table MNG_DESK_LIST(
    ID integer not null primary key autoincrement,
    USER_NAME varchar(255) collate nocase,
    DESK_NUM integer,
    DESK_NAME varchar(255) collate nocase,
    POS_X integer,
    POS_Y integer
);

create table INTERRUPT_FILE(
    ID integer not null primary key autoincrement,
    FILE_ID varchar(255) collate nocase not null,
    FILE_VERSION varchar(255) collate nocase
);

create table LOCAL_RESOURCES(
    ID integer not null primary key autoincrement,
    resource_id varchar(50) collate nocase not null,
    resource_title varchar(255) collate nocase not null,
    image_path varchar(255) collate nocase,
    resource_path varchar(255) collate nocase,
    introduction text collate nocase,
    user_name varchar(255) collate nocase,
    keyword varchar(255) collate nocase,
    resource_size varchar(255) collate nocase,
    resource_type varchar(50) collate nocase
);

create table INTERRUPT_UPLOAD(
    ID integer not null primary key autoincrement,
    USER_NAME varchar(255) collate nocase,
    SPEAKER varchar(255) collate nocase,
    FILE_NAME varchar(255) collate nocase,
    HTTP_NAME varchar(255) collate nocase,
    PER_CENT float,
    FILE_SIZE varchar(255) collate nocase,
    FILE_CLASSID varchar(255) collate nocase,
    TITLE varchar(255) collate nocase,
    SUBJECT_ID varchar(255) collate nocase,
    GRADE_ID varchar(255) collate nocase
);

create table INSTALL_FAILED_PATH(
    ID integer not null primary key autoincrement,
    FILE_ID varchar(255) collate nocase not null,
    FILE_PATH varchar(255) collate nocase,
    USER_ID varchar(255) collate nocase
);

create table USERSHISTORY(
    UserID varchar(30) collate nocase not null primary key
);
