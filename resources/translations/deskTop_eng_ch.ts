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
    <name>CloudStore</name>
    <message>
        <source>The unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>ScreenShot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>AdjustProgress</source>
        <translation>调节进度</translation>
    </message>
    <message>
        <source>AdjustSound</source>
        <translation>调节音量</translation>
    </message>
</context>
<context>
    <name>NetDLFiles</name>
    <message>
        <source>Error:Url cannot be empty.</source>
        <translation>错误：地址不能为空。</translation>
    </message>
    <message>
        <source>Error:Invalid URL.</source>
        <translation>错误：无效的地址。</translation>
    </message>
    <message>
        <source>Error:URL has no path.</source>
        <translation>错误：地址没有路径。</translation>
    </message>
    <message>
        <source>Error:Open File error.</source>
        <translation>错误：打开文件出错。</translation>
    </message>
    <message>
        <source>Error:Download error:</source>
        <translation>错误：下载出错：</translation>
    </message>
    <message>
        <source>Network connection error.</source>
        <translation>网络连接错误。</translation>
    </message>
    <message>
        <source>Url is valid, content not found.</source>
        <translation>地址有效，但找不到内容。</translation>
    </message>
    <message>
        <source>Unknow error, code:</source>
        <translation>未知错误，代码：</translation>
    </message>
    <message>
        <source>Error: request time out, network connection error.</source>
        <translation>错误：请求超时，网络连接错误。</translation>
    </message>
</context>
<context>
    <name>DownloadManage</name>
    <message>
        <source>

 Cloud client upgrade failure.
</source>
        <translation>

 云客户端升级失败。
</translation>
    </message>
    <message>
        <source>
&quot;%1&quot; Download failed, please try again.
</source>
        <translation>
“%1”下载失败，请重试。
</translation>
    </message>
    <message>
        <source>Being updated %1 file,total %2 files.</source>
        <translation>正在更新第%1个文件，共%2个文件。</translation>
    </message>
    <message>
        <source>Being updated client....</source>
        <translation>正在更新客户端....</translation>
    </message>
</context>
<context>
    <name>deskMsgBar</name>
    <message>
        <source>Duvidudoz avovo</source>
        <translation>教学云</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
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
<context>
    <name>ActionBar</name>
    <message>
        <source>NewPage</source>
        <translation>新建页面</translation>
    </message>
    <message>
        <source>DelPage</source>
        <translation>删除页面</translation>
    </message>
    <message>
        <source>FileControl</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>PageUp</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>PageBrowse</source>
        <translation>页面浏览</translation>
    </message>
    <message>
        <source>PageDown</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>ExportFile</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>StartRecord</source>
        <translation>开始录制</translation>
    </message>
    <message>
        <source>ContinueRecord</source>
        <translation>继续录制</translation>
    </message>
    <message>
        <source>PauseRecord</source>
        <translation>暂停录制</translation>
    </message>
    <message>
        <source>StopRecord</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>CloudUp</source>
        <translation>上传到云</translation>
    </message>
    <message>
        <source>

Delete this page will not be able to reply, whether to delete?
</source>
        <translation>

删除此页后将无法恢复，是否删除？
</translation>
    </message>
</context>
<context>
    <name>LoadFileBar</name>
    <message>
        <source>ToEmail</source>
        <translation>发送邮件</translation>
    </message>
    <message>
        <source>ToPrint</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>ToPDF</source>
        <translation>导出到PPT</translation>
    </message>
    <message>
        <source>
 Start email client error!
 Please make sure your have set it!</source>
        <translation>
 启动邮件客户端出错！
 请确认已设置邮件客户端！</translation>
    </message>
</context>
<context>
    <name>QPanel</name>
    <message>
        <source>Shortcuts</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>Pen palette</source>
        <translation>笔颜色</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>圆</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>空心</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>实心</translation>
    </message>
    <message>
        <source>Equilateral triangle</source>
        <translation>等边三角形</translation>
    </message>
    <message>
        <source>Right triangle</source>
        <translation>直角三角形</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Free triangle</source>
        <translation>任意三角形</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>正方形</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>长方形</translation>
    </message>
    <message>
        <source>Rhombus</source>
        <translation>菱形</translation>
    </message>
    <message>
        <source>Trapezium</source>
        <translation>梯形</translation>
    </message>
    <message>
        <source>Parallelogram</source>
        <translation>平行四边形</translation>
    </message>
    <message>
        <source>Pentagon</source>
        <translation>五边形</translation>
    </message>
    <message>
        <source>Hexagon</source>
        <translation>六边形</translation>
    </message>
    <message>
        <source>Polygon</source>
        <translation>多边形</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>钢笔</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Shapes</source>
        <translation>图形</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Teaching tools</source>
        <translation>教学工具</translation>
    </message>
    <message>
        <source>Handwriting</source>
        <translation>手写识别</translation>
    </message>
    <message>
        <source>Shape recognition</source>
        <translation>图形识别</translation>
    </message>
    <message>
        <source>Equation</source>
        <translation>公式识别</translation>
    </message>
    <message>
        <source>Recognition</source>
        <translation>识别</translation>
    </message>
    <message>
        <source>Note board</source>
        <translation>笔记板</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>黑板</translation>
    </message>
    <message>
        <source>Plain board</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Dark board</source>
        <translation>深色黑板</translation>
    </message>
    <message>
        <source>Pen colour</source>
        <translation>笔颜色</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Exit tools</source>
        <translation>退出工具</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>第%1页</translation>
    </message>
    <message>
        <source>Brush pen</source>
        <translation>毛笔</translation>
    </message>
    <message>
        <source>Spray</source>
        <translation>喷枪</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭头</translation>
    </message>
    <message>
        <source>Double arrow</source>
        <translation>双向箭头</translation>
    </message>
    <message>
        <source>Measuring line</source>
        <translation>测量线</translation>
    </message>
    <message>
        <source>Rectangle eraser</source>
        <translation>区域擦除</translation>
    </message>
    <message>
        <source>Object eraser</source>
        <translation>对象擦除</translation>
    </message>
    <message>
        <source>Clear page</source>
        <translation>清除页面</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>聚光灯</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>放大镜</translation>
    </message>
    <message>
        <source>Board snapshot</source>
        <translation>全屏截图</translation>
    </message>
    <message>
        <source>Region snapshot</source>
        <translation>区域截图</translation>
    </message>
    <message>
        <source>Protractor</source>
        <translation>量角器</translation>
    </message>
    <message>
        <source>Set square</source>
        <translation>三角板</translation>
    </message>
    <message>
        <source>Ruler</source>
        <translation>直尺</translation>
    </message>
    <message>
        <source>Compass</source>
        <translation>圆规</translation>
    </message>
    <message>
        <source>Spotlight size</source>
        <translation>聚光灯大小</translation>
    </message>
    <message>
        <source>Shade</source>
        <translation>遮罩深浅</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Color Setting</source>
        <translation>颜色设置</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>cloud user login</source>
        <translation>云用户登录</translation>
    </message>
    <message>
        <source>User login</source>
        <translation>用户登录</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>Forgot?</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>

The account can not be empty , please enter the account number.
</source>
        <translation>

账号不能为空，请输入账号。
</translation>
    </message>
    <message>
        <source>

Password , enter the password can not be empty.
</source>
        <translation>

密码不能为空，请输入密码。
</translation>
    </message>
    <message>
        <source>

Account or password is incorrect, please try again.
</source>
        <translation>

账号或密码错误，请重试。
</translation>
    </message>
    <message>
        <source>

The account has not been activated, Please activate try again.
</source>
        <translation>

账号尚未激活，请激活后重试。
</translation>
    </message>
    <message>
        <source>

Current network is unstable , check the network status.
</source>
        <translation>

当前网络不稳定，请检查网络状态。
</translation>
    </message>
    <message>
        <source>
Local query : Account does not exist.
</source>
        <translation>
本地查询：账号不存在。
</translation>
    </message>
    <message>
        <source>

Connect to the server timed out , please try again.
</source>
        <translation>

连接服务器超时，请重试。
</translation>
    </message>
    <message>
        <source>

Please select the appropriate browser.
</source>
        <translation>

请选择合适的浏览器。
</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Network failure , you are offline use.</source>
        <translation>网络故障，您正在离线使用。</translation>
    </message>
    <message>
        <source>%1/user/register/reg_type.php</source>
        <translation>%1/user/register/reg_type.php</translation>
    </message>
    <message>
        <source>%1/user/find/find_pass.php</source>
        <translation>%1/user/find/find_pass.php</translation>
    </message>
</context>
<context>
    <name>UserWidget</name>
    <message>
        <source>Signature:</source>
        <translation>签名：</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>个人设置</translation>
    </message>
    <message>
        <source>Cloud currency</source>
        <translation>云币</translation>
    </message>
    <message>
        <source>integral</source>
        <translation>积分</translation>
    </message>
    <message>
        <source>student</source>
        <translation>学生</translation>
    </message>
    <message>
        <source>teacher</source>
        <translation>教师</translation>
    </message>
    <message>
        <source>parent</source>
        <translation>家长</translation>
    </message>
    <message>
        <source>school leader</source>
        <translation>校领导</translation>
    </message>
    <message>
        <source>school:unknown</source>
        <translation>学校：未知</translation>
    </message>
    <message>
        <source>school:</source>
        <translation>学校：</translation>
    </message>
    <message>
        <source>region:unknown</source>
        <translation>地区：未知</translation>
    </message>
    <message>
        <source>region:</source>
        <translation>地区：</translation>
    </message>
    <message>
        <source>Cloud currency: %1  n integral value: %2  n Experience:%3</source>
        <translation>云币：%1  n 积分：%2  n 经验：%3</translation>
    </message>
    <message>
        <source>%1/user/login/cloud_login.php?type=pay_details&amp;user_id=%2&amp;password=%3</source>
        <translation>%1/user/login/cloud_login.php?type=pay_details&amp;user_id=%2&amp;password=%3</translation>
    </message>
</context>
<context>
    <name>UserInfoWin</name>
    <message>
        <source>name:</source>
        <translation>姓名：</translation>
    </message>
    <message>
        <source>role:</source>
        <translation>角色：</translation>
    </message>
    <message>
        <source>region:</source>
        <translation>地区：</translation>
    </message>
    <message>
        <source>school:</source>
        <translation>学校：</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>[Personal Settings]</source>
        <translation>[个人设置]</translation>
    </message>
</context>
<context>
    <name>DeskTopWidget</name>
    <message>
        <source>Cloud client - not login</source>
        <translation>云客户端 - 未登录</translation>
    </message>
    <message>
        <source>Duvidudoz avovo client - %1 version: %2</source>
        <translation>客户端 - %1 版本：%2</translation>
    </message>
    <message>
        <source>

Please choose the appropriate browser.
</source>
        <translation>

请选择合适的浏览器。
</translation>
    </message>
    <message>
        <source>

   You don't have to join the school.
</source>
        <translation>

   您还没有加入学校。
</translation>
    </message>
    <message>
        <source>

  Confirm the log out?
</source>
        <translation>

  确认注销吗？
</translation>
    </message>
    <message>
        <source>%1/sns/</source>
        <translation>%1/sns/</translation>
    </message>
    <message>
        <source>%1/</source>
        <translation>%1/</translation>
    </message>
    <message>
        <source>Application is downloading, click to view details.</source>
        <translation>正在下载应用，点击查看详情。</translation>
    </message>
    <message>
        <source>Is upgrading applications, click for details.</source>
        <translation>正在升级应用，点击查看详情。</translation>
    </message>
    <message>
        <source>Are uploading courseware, click to view details.</source>
        <translation>正在上传课件，点击查看详情。</translation>
    </message>
    <message>
        <source>

Duvidudoz avovo detection to new version, whether to upgrade now?
</source>
        <translation>

检测到新版本，是否立即升级？
</translation>
    </message>
    <message>
        <source>You have %1 update news, please click to view</source>
        <translation>您有 %1 条更新消息，请点击查看</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>minisize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>BubbleTip</name>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>DownloadManageWidget</name>
    <message>
        <source>add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>update</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <source>waiting..</source>
        <translation>等待中..</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>正在安装</translation>
    </message>
    <message>
        <source>Open the application</source>
        <translation>打开应用</translation>
    </message>
    <message>
        <source>Open the resource</source>
        <translation>打开资源</translation>
    </message>
    <message>
        <source>The installation program</source>
        <translation>安装程序</translation>
    </message>
    <message>
        <source>integral</source>
        <translation>积分</translation>
    </message>
    <message>
        <source>Cloud currency</source>
        <translation>云币</translation>
    </message>
    <message>
        <source>The simulation</source>
        <translation>仿真</translation>
    </message>
    <message>
        <source>The virtual</source>
        <translation>虚拟</translation>
    </message>
    <message>
        <source>

Resource has been deleted, whether or not to download.
</source>
        <translation>

资源已被删除，是否重新下载？
</translation>
    </message>
    <message>
        <source>

Application is under upgrading.
</source>
        <translation>

应用正在升级。
</translation>
    </message>
    <message>
        <source>

Application has been deleted, whether or not to download.
</source>
        <translation>

应用已被删除，是否重新下载？
</translation>
    </message>
    <message>
        <source>

Program cannot be started, to determine whether the application is.
</source>
        <translation>

程序无法启动，请确认应用是否完整。
</translation>
    </message>
    <message>
        <source>
“%1”Detected a new version, whether to upgrade now?
</source>
        <translation>
“%1”检测到新版本，是否立即升级？
</translation>
    </message>
</context>
<context>
    <name>netManager</name>
    <message>
        <source>Background management</source>
        <translation>后台管理</translation>
    </message>
    <message>
        <source>[application]</source>
        <translation>[应用]</translation>
    </message>
    <message>
        <source>[resource]</source>
        <translation>[资源]</translation>
    </message>
    <message>
        <source>size:</source>
        <translation>大小:</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Uploads</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>更新</translation>
    </message>
</context>
<context>
    <name>netManagerTitleBar</name>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>updateAppPage</name>
    <message>
        <source>The current in the update first</source>
        <translation>当前正在更新第</translation>
    </message>
    <message>
        <source>need to update </source>
        <translation>个，共需更新</translation>
    </message>
    <message>
        <source>file</source>
        <translation>个文件</translation>
    </message>
</context>
<context>
    <name>myButton</name>
    <message>
        <source>stop</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>downloadMsgBar</name>
    <message>
        <source>Duvidudoz avovo</source>
        <translation>云桌面</translation>
    </message>
    <message>
        <source>Application in the download, please wait..</source>
        <translation>应用正在下载，请稍候..</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>PageMgr</name>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Pictures of the pages could not be saved (%1).
The disk may be full: make room before saving the board.</source>
        <translation>页面图片无法保存（%1）。
磁盘可能已满：请先腾出空间，再保存板书。</translation>
    </message>
</context>
<context>
    <name>PageFolderFiles</name>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The picture could not be copied into the board&apos;s folder.
It is shown now, but it will be missing when the page is opened again.</source>
        <translation>图片无法复制到板书的文件夹中。
现在可以显示，但再次打开该页时图片将会丢失。</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>font</source>
        <translation>字体</translation>
    </message>
</context>
<context>
    <name>RichTextEditWin</name>
    <message>
        <source>Format Actions</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>加粗(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>倾斜(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;UnderLine</source>
        <translation>下划线(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>左对齐(&amp;L)</translation>
    </message>
    <message>
        <source>C&amp;enter</source>
        <translation>居中(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>右对齐(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Color...</source>
        <translation>颜色(&amp;C)...</translation>
    </message>
</context>
<context>
    <name>HotKey</name>
    <message>
        <source>copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>pasteData</source>
        <translation>粘贴文本</translation>
    </message>
    <message>
        <source>pasteImage</source>
        <translation>粘贴图片</translation>
    </message>
    <message>
        <source>cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>clone</source>
        <translation>克隆</translation>
    </message>
    <message>
        <source>delobject</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>combinobject</source>
        <translation>组合</translation>
    </message>
    <message>
        <source>recordS</source>
        <translation>开始/停止录制</translation>
    </message>
    <message>
        <source>recordP</source>
        <translation>暂停/继续录制</translation>
    </message>
    <message>
        <source>screencap</source>
        <translation>板书工具</translation>
    </message>
    <message>
        <source>reEditRichText</source>
        <translation>重新编辑富文本</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>超链接</translation>
    </message>
    <message>
        <source>PaintReview</source>
        <translation>笔迹回放</translation>
    </message>
    <message>
        <source>MediaPlay</source>
        <translation>媒体播放</translation>
    </message>
    <message>
        <source>OpenOffice</source>
        <translation>打开文档</translation>
    </message>
    <message>
        <source>Dict</source>
        <translation>词典</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>圆心</translation>
    </message>
    <message>
        <source>lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>top</source>
        <translation>置顶</translation>
    </message>
    <message>
        <source>flushleft</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>flushmiddle</source>
        <translation>居中对齐</translation>
    </message>
    <message>
        <source>flushright</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>addtrans</source>
        <translation>增加透明度</translation>
    </message>
    <message>
        <source>subtrans</source>
        <translation>减少透明度</translation>
    </message>
    <message>
        <source>setShortCut</source>
        <translation>设置快捷键</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>default</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>          Seq                               Function                                                             Hotkey</source>
        <translation>          序号                              功能                                                                 快捷键</translation>
    </message>
    <message>
        <source>set hotkey enter keyboard immediately</source>
        <translation>请直接按下新的快捷键</translation>
    </message>
</context>
<context>
    <name>MyLineEdit</name>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>shortcut is exist, please reset</source>
        <translation>快捷键已存在，请重新设置</translation>
    </message>
    <message>
        <source>this shortcut has a error, please reset</source>
        <translation>快捷键有误，请重新设置</translation>
    </message>
</context>
<context>
    <name>urlfile</name>
    <message>
        <source>Link file or Url</source>
        <translation>链接文件或网址</translation>
    </message>
    <message>
        <source>Link page</source>
        <translation>链接页</translation>
    </message>
    <message>
        <source>OK_link</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>CLOSE_link</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>hyperlink setting</source>
        <translation>设置超链接</translation>
    </message>
</context>
<context>
    <name>fileOrUrl</name>
    <message>
        <source>Please select file or Url:</source>
        <translation>请选择文件或网址：</translation>
    </message>
    <message>
        <source>Scan...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Page </source>
        <translation>页面 </translation>
    </message>
    <message>
        <source>Please select page:</source>
        <translation>请选择页面：</translation>
    </message>
</context>
<context>
    <name>QAboutSoftWare</name>
    <message>
        <source>setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>版权所有  KOVA 课堂教学软件</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本信息  V4.2</translation>
    </message>
    <message>
        <source>Release Time</source>
        <translation>发布日期  2013年12月30日</translation>
    </message>
</context>
<context>
    <name>DeskTopWidget</name>
    <message>
        <source>

Courseware are uploaded, please you in courseware upload again after the completion of cancellation.
</source>
        <translation>

课件正在上传，请在课件上传完成后再注销。
</translation>
    </message>
    <message>
        <source>

The current network is not available, please check the network status.
</source>
        <translation>

当前网络不可用，请检查网络状态。
</translation>
    </message>
    <message>
        <source>

Is to get the data. Please try again later!
</source>
        <translation>

正在获取数据，请稍后再试！
</translation>
    </message>
    <message>
        <source>

 Please log in first, and then perform the operation.
</source>
        <translation>

 请先登录，再进行操作。
</translation>
    </message>
</context>
<context>
    <name>CloudStore</name>
    <message>
        <source>Duvidudoz avovo treasure</source>
        <translation>云宝库</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>uploading now, are you sure quit?</source>
        <translation>正在上传，确定要退出吗？</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Save As PowerPoint</source>
        <translation>另存为PowerPoint</translation>
    </message>
    <message>
        <source>PowerPoint 2007(*.pptx)</source>
        <translation>PowerPoint 2007(*.pptx)</translation>
    </message>
    <message>
        <source>Export file failed!</source>
        <translation>导出文件失败！请确认Office版本不低于2007。</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>正在导出</translation>
    </message>
    <message>
        <source>Save As Picture</source>
        <translation>另存为图片</translation>
    </message>
    <message>
        <source>CustomRes/PrintScreen/</source>
        <translation>CustomRes/PrintScreen/</translation>
    </message>
    <message>
        <source>Vantrel Picture(*.png)</source>
        <translation>Vantrel 图片(*.png)</translation>
    </message>
    <message>
        <source>look out</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>You have note file
Yes:load
No:Create new file to cover
load or not?</source>
        <translation>已有笔记文件
是：加载
否：新建文件覆盖
是否加载？</translation>
    </message>
    <message>
        <source>Zoom of freedom</source>
        <translation>自由缩放</translation>
    </message>
    <message>
        <source>UnLock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>no sound data!</source>
        <translation>没有声音数据！</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>4:3</source>
        <translation>4:3</translation>
    </message>
    <message>
        <source>16:9</source>
        <translation>16:9</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>(%1 x %2)</source>
        <translation>(%1 x %2)</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Too small region! Please select a region bigger than 200x200!</source>
        <translation>区域太小！请选择大于200x200的区域！</translation>
    </message>
</context>
<context>
    <name>HintDialog</name>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Sure</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>NoHint</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>DownLoad</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>no sound data!</source>
        <translation>没有声音数据！</translation>
    </message>
    <message>
        <source>Invalid filenaem or empty filename!</source>
        <translation>文件名无效或为空！</translation>
    </message>
</context>
<context>
    <name>lProcessBar</name>
    <message>
        <source>ProcessBar</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
</context>
<context>
    <name>ScreenCapWid</name>
    <message>
        <source>Save the file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>FLV Files (*.flv)</source>
        <translation>FLV 文件 (*.flv)</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please install driver and restart your computer!</source>
        <translation>请安装驱动程序并重新启动计算机！</translation>
    </message>
    <message>
        <source>The recording could not be started.</source>
        <translation>录制无法开始。</translation>
    </message>
    <message>
        <source>The recording stopped answering and has been ended. What was recorded so far is kept.</source>
        <translation>录制没有响应，已被结束。已录制的内容已保存。</translation>
    </message>
</context>
<context>
    <name>QPanel</name>
    <message>
        <source>Screen shot</source>
        <translation>截屏</translation>
    </message>
</context>
<context>
    <name>RecordSettingDialog</name>
    <message>
        <source>setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>record setting</source>
        <translation>录制设置</translation>
    </message>
    <message>
        <source>RecordSettingDialog header</source>
        <translation>录制设置</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>4:3</source>
        <translation>4:3</translation>
    </message>
    <message>
        <source>16:9</source>
        <translation>16:9</translation>
    </message>
    <message>
        <source>fullScreen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>show border</source>
        <translation>显示边框</translation>
    </message>
    <message>
        <source>openCamera</source>
        <translation>打开摄像头</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>If you need to save the Settings you just modified?</source>
        <translation>是否保存刚才修改的设置？</translation>
    </message>
</context>
<context>
    <name>DeskTopWidget</name>
    <message>
        <source>

Network connection failed, please check the network status!
</source>
        <translation>

网络连接失败，请检查网络状态！
</translation>
    </message>
    <message>
        <source>

I&apos;m sorry, your cloud currency shortage!
</source>
        <translation>

对不起，您的云币不足！
</translation>
    </message>
    <message>
        <source>

Sorry, your integral value!
</source>
        <translation>

对不起，您的积分不足！
</translation>
    </message>
    <message>
        <source>

I&apos;m sorry, this resource does not exist!
</source>
        <translation>

对不起，该资源不存在！
</translation>
    </message>
    <message>
        <source>

Application is under upgrading.
</source>
        <translation>

应用正在升级。
</translation>
    </message>
    <message>
        <source>

You are recording course cancellation will stop recording, whether or not to continue?
</source>
        <translation>

正在录制课程，注销将停止录制，是否继续？
</translation>
    </message>
    <message>
        <source>

Upload courseware is uploaded, the cancellation will be terminated, whether or not to continue?
</source>
        <translation>

课件正在上传，注销将终止上传，是否继续？
</translation>
    </message>
    <message>
        <source>

  Token is invalid,please re-login!
</source>
        <translation>

  登录凭证已失效，请重新登录！
</translation>
    </message>
    <message>
        <source>The network has been interrupted,now go offline.</source>
        <translation>网络已中断，现在转入离线状态。</translation>
    </message>
    <message>
        <source>Courseware upload failed, please test the network status.</source>
        <translation>课件上传失败，请检查网络状态。</translation>
    </message>
    <message>
        <source>Courseware upload failed, the file size is more than limit.</source>
        <translation>课件上传失败，文件大小超过限制。</translation>
    </message>
    <message>
        <source>The courseware uploaded successfully,click to view your video center.</source>
        <translation>课件上传成功，点击查看您的视频中心。</translation>
    </message>
    <message>
        <source>Upload failed, you can go to your manage window to upload video.</source>
        <translation>上传失败，您可以到管理窗口中重新上传视频。</translation>
    </message>
    <message>
        <source>

Courseware is uploaded to switch users.
</source>
        <translation>

课件正在上传，不能切换用户。
</translation>
    </message>
    <message>
        <source>

Recording a courseware, cannot switch users.
</source>
        <translation>

正在录制课件，不能切换用户。
</translation>
    </message>
    <message>
        <source>
System detects that the recording need to install the plugin, next time to restart the computer after normal use. Now the installation?</source>
        <translation>
系统检测到录制需要安装插件，安装后重启计算机即可正常使用。现在安装吗？</translation>
    </message>
    <message>
        <source>
Whether or not this course were recorded?</source>
        <translation>
是否录制本节课程？</translation>
    </message>
    <message>
        <source>Are automatically recorded course for you</source>
        <translation>正在为您自动录制课程</translation>
    </message>
</context>
<context>
    <name>MenuButton</name>
    <message>
        <source>cancel the download</source>
        <translation>取消下载</translation>
    </message>
    <message>
        <source>

Please close the application and then delete it!
</source>
        <translation>

请先关闭该应用再删除！
</translation>
    </message>
    <message>
        <source>integral</source>
        <translation>积分</translation>
    </message>
    <message>
        <source>cloud currency</source>
        <translation>云币</translation>
    </message>
    <message>
        <source>

download the need to %1.
</source>
        <translation>

下载需要%1。
</translation>
    </message>
    <message>
        <source>
“%1”Detected a new version, whether to upgrade now?
</source>
        <translation>
“%1”检测到新版本，是否立即升级？
</translation>
    </message>
    <message>
        <source>

 application is under upgrading!
</source>
        <translation>

 应用正在升级！
</translation>
    </message>
    <message>
        <source>

Program cannot be started, to determine whether the application is!
</source>
        <translation>

程序无法启动，请确认该应用是否完整！
</translation>
    </message>
</context>
<context>
    <name>MyAppWin</name>
    <message>
        <source>Add the application</source>
        <translation>添加应用</translation>
    </message>
    <message>
        <source>Click on add more applications</source>
        <translation>点击添加更多应用</translation>
    </message>
    <message>
        <source>Application sync</source>
        <translation>应用同步</translation>
    </message>
    <message>
        <source>Delete application</source>
        <translation>删除应用</translation>
    </message>
    <message>
        <source>The previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>The next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>skip</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>sure</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>QPanel</name>
    <message>
        <source>Free curtain</source>
        <translation>自由幕布</translation>
    </message>
    <message>
        <source>One-sided curtain</source>
        <translation>单边幕布</translation>
    </message>
    <message>
        <source>Movable curtain</source>
        <translation>移动幕布</translation>
    </message>
    <message>
        <source>Screen shot</source>
        <translation>截屏</translation>
    </message>
    <message>
        <source>Rich text</source>
        <translation>富文本</translation>
    </message>
    <message>
        <source>Mouse input</source>
        <translation>鼠标输入</translation>
    </message>
    <message>
        <source>Commit</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Put the equations on the page</source>
        <translation>把公式放到页面上</translation>
    </message>
</context>
<context>
    <name>Zhichi</name>
    <message>
        <source>Alpha_mtool</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Units_mtool</source>
        <translation>刻度</translation>
    </message>
    <message>
        <source>Reset_mtool</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Exit_mtool</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>厘米</translation>
    </message>
    <message>
        <source>dm</source>
        <translation>分米</translation>
    </message>
    <message>
        <source>20%</source>
        <translation>20%</translation>
    </message>
    <message>
        <source>40%</source>
        <translation>40%</translation>
    </message>
    <message>
        <source>60%</source>
        <translation>60%</translation>
    </message>
    <message>
        <source>80%</source>
        <translation>80%</translation>
    </message>
    <message>
        <source>mainmenu</source>
        <translation>主菜单</translation>
    </message>
    <message>
        <source>rotate_polygon</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>change_polygon</source>
        <translation>缩放</translation>
    </message>
</context>
<context>
    <name>Liangjiaoqi</name>
    <message>
        <source>mainmenu</source>
        <translation>主菜单</translation>
    </message>
    <message>
        <source>rotate_polygon</source>
        <translation>旋转</translation>
    </message>
</context>
<context>
    <name>Sanjiaochi</name>
    <message>
        <source>Alpha_mtool</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Units_mtool</source>
        <translation>刻度</translation>
    </message>
    <message>
        <source>Reset_mtool</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Exit_mtool</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>厘米</translation>
    </message>
    <message>
        <source>dm</source>
        <translation>分米</translation>
    </message>
    <message>
        <source>20%</source>
        <translation>20%</translation>
    </message>
    <message>
        <source>40%</source>
        <translation>40%</translation>
    </message>
    <message>
        <source>60%</source>
        <translation>60%</translation>
    </message>
    <message>
        <source>80%</source>
        <translation>80%</translation>
    </message>
    <message>
        <source>mainmenu</source>
        <translation>主菜单</translation>
    </message>
    <message>
        <source>rotate_polygon</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>change_polygon</source>
        <translation>缩放</translation>
    </message>
</context>
<context>
    <name>CloudStore</name>
    <message>
        <source>  application list</source>
        <translation>  应用列表</translation>
    </message>
    <message>
        <source>all the study period</source>
        <translation>全部学段</translation>
    </message>
    <message>
        <source>young children</source>
        <translation>幼儿</translation>
    </message>
    <message>
        <source>primary school</source>
        <translation>小学</translation>
    </message>
    <message>
        <source>middle school</source>
        <translation>初中</translation>
    </message>
    <message>
        <source>high school</source>
        <translation>高中</translation>
    </message>
    <message>
        <source>all the subjects</source>
        <translation>全部学科</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>语文</translation>
    </message>
    <message>
        <source>mathematics</source>
        <translation>数学</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>physical</source>
        <translation>物理</translation>
    </message>
    <message>
        <source>chemical</source>
        <translation>化学</translation>
    </message>
    <message>
        <source>biological</source>
        <translation>生物</translation>
    </message>
    <message>
        <source>history</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>geographic</source>
        <translation>地理</translation>
    </message>
    <message>
        <source>personal character and life</source>
        <translation>品德与生活</translation>
    </message>
    <message>
        <source>Ideology and moral character</source>
        <translation>思想品德</translation>
    </message>
    <message>
        <source>The ideological and political</source>
        <translation>思想政治</translation>
    </message>
    <message>
        <source>music</source>
        <translation>音乐</translation>
    </message>
    <message>
        <source>art</source>
        <translation>美术</translation>
    </message>
    <message>
        <source>Sports and health</source>
        <translation>体育与健康</translation>
    </message>
    <message>
        <source>Information technology</source>
        <translation>信息技术</translation>
    </message>
    <message>
        <source>science</source>
        <translation>科学</translation>
    </message>
    <message>
        <source>Personal character and social</source>
        <translation>品德与社会</translation>
    </message>
    <message>
        <source>History and society</source>
        <translation>历史与社会</translation>
    </message>
    <message>
        <source>sports</source>
        <translation>体育</translation>
    </message>
    <message>
        <source>search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>  Application upgrade list</source>
        <translation>  应用升级列表</translation>
    </message>
    <message>
        <source>  List of recommended resources</source>
        <translation>  云推荐资源列表</translation>
    </message>
    <message>
        <source>  Collect resources list</source>
        <translation>  收藏资源列表</translation>
    </message>
    <message>
        <source>  List of all resources</source>
        <translation>  全部资源列表</translation>
    </message>
    <message>
        <source>Resource center</source>
        <translation>资源中心</translation>
    </message>
    <message>
        <source>resource center</source>
        <translation>资源中心</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>The previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>The next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>end page</source>
        <translation>尾页</translation>
    </message>
    <message>
        <source>What page</source>
        <translation>第</translation>
    </message>
    <message>
        <source>total %1 page</source>
        <translation>共 %1 页</translation>
    </message>
    <message>
        <source>page</source>
        <translation>页</translation>
    </message>
    <message>
        <source>skip</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>The simulation</source>
        <translation>仿真</translation>
    </message>
    <message>
        <source>The virtual</source>
        <translation>虚拟</translation>
    </message>
    <message>
        <source>Open the resource</source>
        <translation>打开资源</translation>
    </message>
    <message>
        <source>Open the application</source>
        <translation>打开应用</translation>
    </message>
    <message>
        <source>The installation program</source>
        <translation>安装程序</translation>
    </message>
    <message>
        <source>Upgrade details:</source>
        <translation>升级详情：</translation>
    </message>
    <message>
        <source>The latest version:</source>
        <translation>最新版本：</translation>
    </message>
    <message>
        <source>%1Update file</source>
        <translation>%1个更新文件</translation>
    </message>
    <message>
        <source>Duvidudoz avovo treasure</source>
        <translation>云宝库</translation>
    </message>
    <message>
        <source>math</source>
        <translation>数学</translation>
    </message>
    <message>
        <source>biology</source>
        <translation>生物</translation>
    </message>
    <message>
        <source>geography</source>
        <translation>地理</translation>
    </message>
    <message>
        <source>The ideological and politica</source>
        <translation>思想政治</translation>
    </message>
    <message>
        <source>society</source>
        <translation>社会</translation>
    </message>
    <message>
        <source>language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>health</source>
        <translation>健康</translation>
    </message>
    <message>
        <source>entertainment</source>
        <translation>娱乐</translation>
    </message>
    <message>
        <source>Please select a grade</source>
        <translation>请选择年级</translation>
    </message>
    <message>
        <source>small class</source>
        <translation>小班</translation>
    </message>
    <message>
        <source>middle class</source>
        <translation>中班</translation>
    </message>
    <message>
        <source>large class</source>
        <translation>大班</translation>
    </message>
    <message>
        <source>grade one</source>
        <translation>一年级</translation>
    </message>
    <message>
        <source>grade two</source>
        <translation>二年级</translation>
    </message>
    <message>
        <source>grade three</source>
        <translation>三年级</translation>
    </message>
    <message>
        <source>grade four</source>
        <translation>四年级</translation>
    </message>
    <message>
        <source>grade five</source>
        <translation>五年级</translation>
    </message>
    <message>
        <source>grade six</source>
        <translation>六年级</translation>
    </message>
    <message>
        <source>grade seven</source>
        <translation>七年级</translation>
    </message>
    <message>
        <source>grade eight</source>
        <translation>八年级</translation>
    </message>
    <message>
        <source>grade nine</source>
        <translation>九年级</translation>
    </message>
    <message>
        <source>grade ten</source>
        <translation>高一</translation>
    </message>
    <message>
        <source>grade eleven</source>
        <translation>高二</translation>
    </message>
    <message>
        <source>grade twelve</source>
        <translation>高三</translation>
    </message>
    <message>
        <source>Please select a subject</source>
        <translation>请选择科目</translation>
    </message>
    <message>
        <source>  Of statistical</source>
        <translation>  情况统计</translation>
    </message>
    <message>
        <source>Resources, and statistics</source>
        <translation>资源,情况统计</translation>
    </message>
    <message>
        <source>Video, statistics</source>
        <translation>视频,情况统计</translation>
    </message>
    <message>
        <source>Experiments and statistics</source>
        <translation>实验,情况统计</translation>
    </message>
</context>
<context>
    <name>StoreTitleBar</name>
    <message>
        <source>minisize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>StoreBtn</name>
    <message>
        <source>store</source>
        <translation>收藏</translation>
    </message>
    <message>
        <source>The virtual</source>
        <translation>虚拟</translation>
    </message>
    <message>
        <source>The simulation</source>
        <translation>仿真</translation>
    </message>
    <message>
        <source>

 Unable to collect your upload resources!
</source>
        <translation>

 无法收藏自己上传的资源！
</translation>
    </message>
    <message>
        <source>

 Collect the failure, please try again!
</source>
        <translation>

 收藏失败，请重试！
</translation>
    </message>
    <message>
        <source>

    Collection of success!
</source>
        <translation>

    收藏成功！
</translation>
    </message>
    <message>
        <source>

    Has been to collect!
</source>
        <translation>

    已经收藏过了！
</translation>
    </message>
</context>
<context>
    <name>manageInfoWin</name>
    <message>
        <source>To view details </source>
        <translation>查看详情</translation>
    </message>
    <message>
        <source>width,height</source>
        <translation>width,height</translation>
    </message>
    <message>
        <source>625,510</source>
        <translation>625,510</translation>
    </message>
    <message>
        <source>details</source>
        <translation>详情</translation>
    </message>
</context>
<context>
    <name>showDetailWin</name>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>PlayResBtnWin</name>
    <message>
        <source>Watch online</source>
        <translation>在线观看</translation>
    </message>
    <message>
        <source>integral</source>
        <translation>积分</translation>
    </message>
    <message>
        <source>Cloud currency</source>
        <translation>云币</translation>
    </message>
    <message>
        <source>The virtual</source>
        <translation>虚拟</translation>
    </message>
    <message>
        <source>width,height</source>
        <translation>width,height</translation>
    </message>
    <message>
        <source>700,410</source>
        <translation>700,410</translation>
    </message>
    <message>
        <source>

 Detected you do not install the video player,please download and install and then try again!
</source>
        <translation>

 检测到您还没有安装视频播放器，请下载安装后再试！
</translation>
    </message>
    <message>
        <source>preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>PreviewResWin</name>
    <message>
        <source>—— %1</source>
        <translation>—— %1</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>myDesktop</name>
    <message>
        <source>The message center</source>
        <translation>消息中心</translation>
    </message>
    <message>
        <source>my good friend</source>
        <translation>我的好友</translation>
    </message>
    <message>
        <source>my space</source>
        <translation>我的空间</translation>
    </message>
    <message>
        <source>my class</source>
        <translation>我的班级</translation>
    </message>
    <message>
        <source>The curriculum </source>
        <translation>课程表</translation>
    </message>
    <message>
        <source>my school</source>
        <translation>我的学校</translation>
    </message>
    <message>
        <source>Preview before class</source>
        <translation>课前预习</translation>
    </message>
    <message>
        <source>Homework after class</source>
        <translation>课后作业</translation>
    </message>
    <message>
        <source>My classroom</source>
        <translation>我的课堂</translation>
    </message>
    <message>
        <source>The sky class</source>
        <translation>空中课堂</translation>
    </message>
    <message>
        <source>J class</source>
        <translation>J课堂</translation>
    </message>
    <message>
        <source>My lessons</source>
        <translation>我的备课</translation>
    </message>
    <message>
        <source>My teacher</source>
        <translation>我的老师</translation>
    </message>
    <message>
        <source>Not to join the class</source>
        <translation>未加入班级</translation>
    </message>
    <message>
        <source>teacher</source>
        <translation>老师</translation>
    </message>
    <message>
        <source>news</source>
        <translation>新闻资讯</translation>
    </message>
    <message>
        <source>archival</source>
        <translation>档案信息</translation>
    </message>
    <message>
        <source>quality</source>
        <translation>教学质量监测</translation>
    </message>
    <message>
        <source>level</source>
        <translation>学习水平分析</translation>
    </message>
    <message>
        <source>resource analysis</source>
        <translation>资源分析</translation>
    </message>
    <message>
        <source>info</source>
        <translation>信息测评</translation>
    </message>
    <message>
        <source>inte</source>
        <translation>综合管理</translation>
    </message>
</context>
<context>
    <name>myDeskButton</name>
    <message>
        <source>The message center</source>
        <translation>消息中心</translation>
    </message>
    <message>
        <source>You have %1 unread message, please click to view</source>
        <translation>您的收件箱有 %1 条未读消息,请点击查看</translation>
    </message>
    <message>
        <source>

Your child not join the class.
</source>
        <translation>

您的孩子还没有加入班级.
</translation>
    </message>
    <message>
        <source>

   You don&apos;t have to join the school.
</source>
        <translation>

   您还没有加入学校.
</translation>
    </message>
    <message>
        <source>

Please choose the appropriate browser.
</source>
        <translation>

请选择合适的浏览器.
</translation>
    </message>
</context>
<context>
    <name>MouseInputWid</name>
    <message>
        <source>Color Setting</source>
        <translation>设置颜色</translation>
    </message>
</context>
<context>
    <name>Character</name>
    <message>
        <source>strokes of playback</source>
        <translation>笔顺演示</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>You have not select any character,please choose!</source>
        <translation>您还没有选择任何汉字，请选择！</translation>
    </message>
</context>
<context>
    <name>CloudUpLoad</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>sorry,the Screen Capture function is running 
so you can&apos;t use it.</source>
        <translation>抱歉，录屏功能正在运行，
您暂时不能使用。</translation>
    </message>
    <message>
        <source>sorry,only the teacher account can use this function.</source>
        <translation>抱歉，只有教师账号可以使用此功能。</translation>
    </message>
    <message>
        <source>Please login first , and upload!!!</source>
        <translation>请先登录，再上传！</translation>
    </message>
    <message>
        <source>Please detect network status!</source>
        <translation>请检查网络状态！</translation>
    </message>
    <message>
        <source>Tips 
  make sure you had recorded and you havenot uploaded just now!</source>
        <translation>提示
  请确认您已录制课程，且刚才没有上传过！</translation>
    </message>
</context>
<context>
    <name>ClassRecordWin</name>
    <message>
        <source>please write the information of this class</source>
        <translation>请填写本节课的信息</translation>
    </message>
    <message>
        <source>Class Title:</source>
        <translation>课程标题：</translation>
    </message>
    <message>
        <source>The Speaker:</source>
        <translation>主讲人：</translation>
    </message>
    <message>
        <source>The Subject:</source>
        <translation>学科：</translation>
    </message>
    <message>
        <source>The Class:</source>
        <translation>年级：</translation>
    </message>
    <message>
        <source>Save Path:</source>
        <translation>视频文件：</translation>
    </message>
    <message>
        <source>Select thumbnail:</source>
        <translation>缩略图：</translation>
    </message>
    <message>
        <source>CourseRec</source>
        <translation>课程录像</translation>
    </message>
    <message>
        <source>hello student!</source>
        <translation>同学你好！</translation>
    </message>
    <message>
        <source>hello teacher!</source>
        <translation>老师您好！</translation>
    </message>
    <message>
        <source>hello patriarch!</source>
        <translation>家长您好！</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>FLV Files (*.flv)</source>
        <translation>FLV 文件 (*.flv)</translation>
    </message>
    <message>
        <source>Open the file</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please wirite down the subject title</source>
        <translation>请填写课程标题</translation>
    </message>
    <message>
        <source>Please choose the speaker name </source>
        <translation>请填写主讲人 </translation>
    </message>
    <message>
        <source>Please choose the save path </source>
        <translation>请选择视频文件 </translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Stop uploading</source>
        <translation>停止上传</translation>
    </message>
</context>
<context>
    <name>EquationRecognizer</name>
    <message>
        <source>recognize</source>
        <translation>识别</translation>
    </message>
    <message>
        <source>:/images/BoardRecog.png</source>
        <translation>:/images/BoardRecog.png</translation>
    </message>
</context>
<context>
    <name>EquationWidget</name>
    <message>
        <source>Color Setting</source>
        <translation>颜色设置</translation>
    </message>
    <message>
        <source>Equation</source>
        <translation>公式</translation>
    </message>
</context>
<context>
    <name>Sysnc</name>
    <message>
        <source>synchronization</source>
        <translation>同步</translation>
    </message>
    <message>
        <source>Synchronous</source>
        <translation>同步</translation>
    </message>
    <message>
        <source>One-button synchronization</source>
        <translation>一键同步</translation>
    </message>
    <message>
        <source>(The state of the application on the cloud sync to the device)</source>
        <translation>(将云端的应用状态同步到本机)</translation>
    </message>
    <message>
        <source>(The state of the resource on the cloud sync to the device)</source>
        <translation>(将云端的资源状态同步到本机)</translation>
    </message>
    <message>
        <source>Application can be synchronized</source>
        <translation>可同步的应用</translation>
    </message>
    <message>
        <source>Synchronization resources</source>
        <translation>同步资源</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>The previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>The next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>end page</source>
        <translation>尾页</translation>
    </message>
    <message>
        <source>What page</source>
        <translation>第</translation>
    </message>
    <message>
        <source>page</source>
        <translation>页</translation>
    </message>
    <message>
        <source>skip</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>total %1 page</source>
        <translation>共 %1 页</translation>
    </message>
    <message>
        <source>    Select</source>
        <translation>    全选</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已删除</translation>
    </message>
    <message>
        <source>Has been installed</source>
        <translation>已安装</translation>
    </message>
    <message>
        <source>Has been uninstalled</source>
        <translation>已卸载</translation>
    </message>
    <message>
        <source>Unloading</source>
        <translation>卸  载</translation>
    </message>
    <message>
        <source>Have downloaded</source>
        <translation>已下载</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>All the study period</source>
        <translation>全部学段</translation>
    </message>
    <message>
        <source>All the subjects</source>
        <translation>全部学科</translation>
    </message>
</context>
<context>
    <name>SysncTitleBar</name>
    <message>
        <source>minisize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>HelpDialog</name>
    <message>
        <source>Synchronize the user application operating on other devices synchronized to the local.Example:
				  Users on the equipment installed application a,b application is uninstalled.
				  When the user to replace the equipment,the equipment also installed a application,uninstall b Application.</source>
        <translation>将用户在其他设备上对应用的操作同步到本机。例如：
				  用户在设备上安装了应用a，卸载了应用b。
				  用户更换设备后，该设备也会安装应用a，卸载应用b。</translation>
    </message>
    <message>
        <source>Synchronize the user resource operating on other devices synchronized to the local.Example:
				  Users on the equipment download resource a,b resource is delete.
				  When the user to replace the equipment,the equipment also download a resource,delete b resource.</source>
        <translation>将用户在其他设备上对资源的操作同步到本机。例如：
				  用户在设备上下载了资源a，删除了资源b。
				  用户更换设备后，该设备也会下载资源a，删除资源b。</translation>
    </message>
</context>
<context>
    <name>SysncDownloadManageWidget</name>
    <message>
        <source>Installation</source>
        <translation>安  装</translation>
    </message>
    <message>
        <source>install</source>
        <translation>安  装</translation>
    </message>
    <message>
        <source>download</source>
        <translation>下  载</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删  除</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>下载中</translation>
    </message>
    <message>
        <source>waiting..</source>
        <translation>等待中..</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>安装中</translation>
    </message>
    <message>
        <source>Reinstall</source>
        <translation>重新安装</translation>
    </message>
    <message>
        <source>Has been installed</source>
        <translation>已安装</translation>
    </message>
    <message>
        <source>Has been uninstalled</source>
        <translation>已卸载</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已删除</translation>
    </message>
    <message>
        <source>Have downloaded</source>
        <translation>已下载</translation>
    </message>
</context>
<context>
    <name>PlayMainWin</name>
    <message>
        <source>Min</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>OpenFile</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Exit FullScreen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Media player</source>
        <translation>媒体播放器</translation>
    </message>
    <message>
        <source>The media player could not play this file.</source>
        <translation>媒体播放器无法播放此文件。</translation>
    </message>
</context>
<context>
    <name>MyResWin</name>
    <message>
        <source>all</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>resource</source>
        <translation>资源</translation>
    </message>
    <message>
        <source>video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>experiment</source>
        <translation>实验</translation>
    </message>
    <message>
        <source>search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>add resoure</source>
        <translation>添加资源</translation>
    </message>
    <message>
        <source>Resources synchronization</source>
        <translation>资源同步</translation>
    </message>
    <message>
        <source>delete resource</source>
        <translation>删除资源</translation>
    </message>
    <message>
        <source>The previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>The next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>skip</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>sure</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>

Please choose the right players.
</source>
        <translation>

请选择合适的播放器。
</translation>
    </message>
    <message>
        <source>

Resource to delete failure, if the file is in use, please turn off to try again.
</source>
        <translation>

资源删除失败，如果文件正在使用，请关闭后再试。
</translation>
    </message>
</context>
<context>
    <name>ResTreeWin</name>
    <message>
        <source>Resource classification</source>
        <translation>资源分类</translation>
    </message>
    <message>
        <source>Resource center</source>
        <translation>资源中心</translation>
    </message>
    <message>
        <source>Synchronization of resources</source>
        <translation>同步资源</translation>
    </message>
    <message>
        <source>Lesson plans</source>
        <translation>教案</translation>
    </message>
    <message>
        <source>Learn case</source>
        <translation>学案</translation>
    </message>
    <message>
        <source>The courseware</source>
        <translation>课件</translation>
    </message>
    <message>
        <source>Synchronous material</source>
        <translation>同步素材</translation>
    </message>
    <message>
        <source>Test paper problem sets</source>
        <translation>试卷习题</translation>
    </message>
    <message>
        <source>The teaching video </source>
        <translation>教学视频</translation>
    </message>
    <message>
        <source>The experiment material</source>
        <translation>实验素材</translation>
    </message>
    <message>
        <source>Teaching materials</source>
        <translation>教材</translation>
    </message>
    <message>
        <source>expand</source>
        <translation>拓展</translation>
    </message>
    <message>
        <source>other resources</source>
        <translation>其他资源</translation>
    </message>
    <message>
        <source>Video Center</source>
        <translation>视频中心</translation>
    </message>
    <message>
        <source>Synchronized video</source>
        <translation>同步视频</translation>
    </message>
    <message>
        <source>Training Videos</source>
        <translation>培训视频</translation>
    </message>
    <message>
        <source>Disciplines video</source>
        <translation>学科视频</translation>
    </message>
    <message>
        <source>Featured Video</source>
        <translation>专题视频</translation>
    </message>
    <message>
        <source>Video clips</source>
        <translation>视频素材</translation>
    </message>
    <message>
        <source>Parents School</source>
        <translation>家长学堂</translation>
    </message>
    <message>
        <source>Student video</source>
        <translation>学生视频</translation>
    </message>
    <message>
        <source>Virtual experiment</source>
        <translation>虚拟实验</translation>
    </message>
    <message>
        <source>Simulation works</source>
        <translation>仿真实验作品</translation>
    </message>
</context>
<context>
    <name>WebViewLibrary</name>
    <message>
        <source>Web pages cannot be shown: the web module (libWebEntry.so) is missing or cannot be loaded.</source>
        <translation>无法显示网页：网页模块（libWebEntry.so）缺失或无法加载。</translation>
    </message>
</context>
<context>
    <name>MathMLLibrary</name>
    <message>
        <source>Equations cannot be shown: the equation module (libMathEntry.so) is missing or cannot be loaded.</source>
        <translation>无法显示公式：公式模块（libMathEntry.so）缺失或无法加载。</translation>
    </message>
</context>
<context>
    <name>PrintLibrary</name>
    <message>
        <source>Nothing can be printed: the print module (libPrintEntry.so) is missing or cannot be loaded.</source>
        <translation>无法打印：打印模块（libPrintEntry.so）缺失或无法加载。</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>PowerPoint files cannot be written: the zip module (libZipEntry.so) is missing or cannot be loaded.</source>
        <translation>无法写入PowerPoint文件：压缩模块（libZipEntry.so）缺失或无法加载。</translation>
    </message>
</context>
<context>
    <name>QuickViewLibrary</name>
    <message>
        <source>This list cannot be shown: the list module (libQuickEntry.so) is missing or cannot be loaded.</source>
        <translation>无法显示此列表：列表模块（libQuickEntry.so）缺失或无法加载。</translation>
    </message>
</context>
</TS>
