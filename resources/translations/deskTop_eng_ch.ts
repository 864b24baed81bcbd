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
</TS>
