<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>main</name>
    <message>
        <source>

 Duvidudoz avovo client is already running!
</source>
        <translation>

 客户端已经在运行！
</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>
Error,try again!</source>
        <translation>
错误，请重试！</translation>
    </message>
</context>
<context>
    <name>deskMsgBar</name>
    <message>
        <source>Sure</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Next time no longer remind</source>
        <translation>下次不再提醒</translation>
    </message>
</context>
<context>
    <name>FileOperateManger</name>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>否</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>学科</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>年级</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>章节</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>册别</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>课时</translation>
    </message>
    <message>
        <source>Save current prepare lessons ?</source>
        <translation>是否保存当前备课？</translation>
    </message>
    <message>
        <source>Save success!!!</source>
        <translation>保存成功！</translation>
    </message>
    <message>
        <source>No such file!!!</source>
        <translation>文件不存在！</translation>
    </message>
</context>
</TS>
